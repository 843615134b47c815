// JPEG pictures, decoded by libjpeg straight from memory into pictures.
#include <sys/mman.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "platform/Pictures.h"
#include "runtime/Runtime.h"

namespace {

// libjpeg's error_exit must not return: it jumps back into RunDecoder.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  int warnings;
  char message[JMSG_LENGTH_MAX];
};

// What RunDecoder is asked for and what it found; plain data only.
struct JpegJob {
  const unsigned char* data;
  unsigned long size;
  unsigned char* pixels;  // null: read the header only
  std::size_t stride;
  int width;
  int height;
  int warnings;
  char message[JMSG_LENGTH_MAX];
};

void ExitWithError(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

// Level -1 is a warning (such as a premature end of data); higher levels are
// trace messages.
void CountWarning(j_common_ptr cinfo, int level) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  if (level >= 0) return;
  if (errors->warnings++ == 0) (*cinfo->err->format_message)(cinfo, errors->message);
}

// The only function that calls setjmp: it holds no object with a destructor,
// so the jump back from libjpeg skips no clean-up. Returns false on an error.
bool RunDecoder(JpegJob* job) {
  jpeg_decompress_struct cinfo;
  JpegErrors errors;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = ExitWithError;
  errors.manager.emit_message = CountWarning;
  errors.warnings = 0;
  errors.message[0] = '\0';
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::memcpy(job->message, errors.message, sizeof errors.message);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, job->data, job->size);
  jpeg_read_header(&cinfo, TRUE);
  job->width = int(cinfo.image_width);
  job->height = int(cinfo.image_height);
  if (job->pixels) {
    cinfo.out_color_space = JCS_EXT_RGB;  // the bytes of kPictureFormat
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = job->pixels + std::size_t(cinfo.output_scanline) * job->stride;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
  }
  jpeg_destroy_decompress(&cinfo);
  job->warnings = errors.warnings;
  std::memcpy(job->message, errors.message, sizeof errors.message);
  return true;
}

JpegJob NewJob(std::span<const std::uint8_t> data) {
  JpegJob job{};
  job.data = data.data();
  job.size = static_cast<unsigned long>(data.size());
  return job;
}

[[noreturn]] void Refuse(const JpegJob& job) {
  throw EInvalidGraphic(std::string("JPEG error: ") + job.message);
}

JpegJob ReadHeader(std::span<const std::uint8_t> data) {
  JpegJob job = NewJob(data);
  if (!RunDecoder(&job)) Refuse(job);
  return job;
}

}  // namespace

// Memory for a big picture is mapped and filled in by the kernel in one go:
// faulting it in page by page as the rows are written costs about twice as
// much, and the game's backgrounds are decoded while the player waits.
static QImage NewPrefaultedPicture(int width, int height) {
  constexpr std::size_t kPrefaultFrom = 256 * 1024;
  const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
  const std::size_t bytes = stride * std::size_t(height);
  if (width <= 0 || height <= 0 || bytes < kPrefaultFrom || bytes / stride != std::size_t(height))
    return QImage(width, height, kPictureFormat);
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (memory == MAP_FAILED) return QImage(width, height, kPictureFormat);
  struct Mapping {
    void* start;
    std::size_t length;
  };
  const auto unmap = [](void* info) {
    const auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
  };
  return QImage(static_cast<uchar*>(memory), width, height, qsizetype(stride), kPictureFormat,
                unmap, new Mapping{memory, bytes});
}

QImage DecodeJpeg(std::span<const std::uint8_t> data) {
  const JpegJob header = ReadHeader(data);
  QImage image = NewPrefaultedPicture(header.width, header.height);
  if (image.isNull()) throw EInvalidGraphic("JPEG error: picture too large");
  JpegJob job = NewJob(data);
  job.pixels = image.bits();
  job.stride = std::size_t(image.bytesPerLine());
  if (!RunDecoder(&job)) Refuse(job);
  // libjpeg pads a truncated picture and only warns; such a picture is damaged.
  if (job.warnings > 0) Refuse(job);
  return image;
}

void TJPEGImage::LoadFromStream(const TResourceStream& stream) {
  LoadFromData(stream.Data());
}

void TJPEGImage::LoadFromData(std::span<const std::uint8_t> data) {
  data_.assign(data.begin(), data.end());
}

int TJPEGImage::Width() const {
  return ReadHeader(data_).width;
}
int TJPEGImage::Height() const {
  return ReadHeader(data_).height;
}

// Controls: each control owns one Qt widget, placed in game pixels times the
// zoom. Every handler of the game runs guarded.
#include "platform/Controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "platform/Errors.h"
#include "platform/Fonts.h"
#include "platform/Loop.h"
#include "platform/Pictures.h"
#include "runtime/Runtime.h"

namespace {

// Dynamic Qt property set by NewHandle and MarkWindowed; StackNewControl reads it on siblings to
// keep images and labels beneath panels, edits and forms.
const char* const kWindowedProperty = "rurmistrzWindowed";

QPoint GamePoint(QPointF window) {
  return {GamePixel(int(std::floor(window.x()))), GamePixel(int(std::floor(window.y())))};
}

// Only the three buttons the game knows are mapped; any other button gives nullopt, and Button
// then runs no handler.
std::optional<TMouseButton> ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return mbLeft;
    case Qt::RightButton:
      return mbRight;
    case Qt::MiddleButton:
      return mbMiddle;
    default:
      return std::nullopt;
  }
}

// Throws EInvalidOperation on a null parent, since every control's widget is created as a child of
// its parent's widget.
QWidget* ParentWidget(TWinControl* parent) {
  RequireApplication();
  if (!parent) throw EInvalidOperation("Control has no parent window");
  return WidgetOf(*parent);
}

// --- Widgets --------------------------------------------------------------------

class PanelWidget : public QWidget {
 public:
  // Fills its background from its palette, so images and labels beneath do not show through.
  explicit PanelWidget(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }
};

class LabelWidget : public QWidget {
 public:
  explicit LabelWidget(QWidget* parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }
  TLabel* label = nullptr;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) pressed_ = true;
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    // A click needs a left press and a left release inside the label; pressing, dragging out and
    // releasing outside runs nothing.
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && isEnabled() && label) RunGuarded(TNotifyEvent(label->OnClick));
  }

 private:
  // Set by a left press and cleared by every left release, whether or not it counted as a click.
  bool pressed_ = false;
};

class ImageWidget : public QWidget {
 public:
  // Mouse tracking makes moves with no button held reach OnMouseMove as well.
  explicit ImageWidget(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }
  TImage* image = nullptr;
  // Cleared by the TImage destructor, so a widget that outlives its image paints nothing.
  CanvasTarget* picture = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!picture) return;
    QPainter painter(this);
    const int zoom = Zoom();
    // At zoom 1 window and game pixels coincide; otherwise each damaged rectangle is turned into
    // game pixels with GameRect and the painter is scaled, so every game pixel fills a zoom × zoom
    // block.
    if (zoom == 1) return PaintPicture(painter, *picture, event->region());
    QRegion game;
    for (const QRect& r : event->region()) game += GameRect(r);
    painter.scale(zoom, zoom);
    PaintPicture(painter, *picture, game);
  }
  void mousePressEvent(QMouseEvent* event) override {
    Button(event, image ? image->OnMouseDown : nullptr);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    Button(event, image ? image->OnMouseUp : nullptr);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!image || !image->OnMouseMove) return;
    const QPoint p = GamePoint(event->position());
    // The handler is copied before it runs, so the call keeps the handler as it was even if
    // OnMouseMove is reassigned during it.
    TMouseMoveEvent handler = image->OnMouseMove;
    RunGuarded([&] { handler(p.x(), p.y()); });
  }

 private:
  // Nothing runs for an unmapped button or a missing handler; the position is in game pixels like
  // OnMouseMove's.
  static void Button(QMouseEvent* event, TMouseEvent handler) {
    const auto button = ButtonOf(event->button());
    if (!button || !handler) return;
    const QPoint p = GamePoint(event->position());
    RunGuarded([&] { handler(*button, p.x(), p.y()); });
  }
};

class ShapeWidget : public QWidget {
 public:
  explicit ShapeWidget(QWidget* parent) : QWidget(parent) {
    // Clicks pass through the outline to whatever control lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  QColor color = Qt::black;
  int penWidth = 1;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.scale(Zoom(), Zoom());
    // Width and height are taken in game pixels and four bands of pen width are filled: a 40×20
    // widget at zoom 2 with pen 1 gets rows 0 and 9 and columns 0 and 19 of a 20×10 game area.
    const int w = width() / Zoom(), h = height() / Zoom(), p = penWidth;
    painter.fillRect(0, 0, w, p, color);
    painter.fillRect(0, h - p, w, p, color);
    painter.fillRect(0, 0, p, h, color);
    painter.fillRect(w - p, 0, p, h, color);
  }
};

std::string Utf8Of(char32_t key) {
  return QString::fromUcs4(&key, 1).toStdString();
}

// Control characters below 32, such as backspace or return, are never refused; printable ones are
// refused when FitsCp1250 rejects their UTF-8.
bool Refused(char32_t key) {
  return key >= 32 && !FitsCp1250(Utf8Of(key));
}

// The character a key types, as the key-press event sees it; 0 for keys that
// type nothing (arrows, shift...).
char32_t CharacterOf(const QKeyEvent* event) {
  // Return and Enter give 13, Backspace 8 and Escape 27, the codes the game's handler sees; other
  // keys give the first code point of the event's text.
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Escape:
      return 27;
    default:
      break;
  }
  const QList<uint> text = event->text().toUcs4();
  return text.isEmpty() ? 0 : char32_t(text.first());
}

class EditWidget : public QLineEdit {
 public:
  explicit EditWidget(QWidget* parent) : QLineEdit(parent) {}
  TEdit* edit = nullptr;

 protected:
  // A refused key is swallowed before the handler; the handler may change the character, set it to
  // 0 to swallow it, or leave it alone.
  void keyPressEvent(QKeyEvent* event) override {
    const char32_t key = CharacterOf(event);
    if (key == 0) return QLineEdit::keyPressEvent(event);
    if (Refused(key)) return event->accept();
    char32_t typed = key;
    if (edit && edit->OnKeyPress) {
      TKeyPressEvent handler = edit->OnKeyPress;
      // A handler that raised takes the key with it, as one that swallowed it.
      if (!RunGuarded([&] { handler(typed); })) typed = 0;
    }
    if (typed == 0) return event->accept();
    // An unchanged key goes to QLineEdit as the original event, so its own handling of that key
    // stays intact.
    if (typed == key) return QLineEdit::keyPressEvent(event);
    TypeInstead(typed);
    event->accept();
  }
  // Committed input-method text is dropped whole if any one of its characters is refused.
  void inputMethodEvent(QInputMethodEvent* event) override {
    for (const uint c : event->commitString().toUcs4())
      if (Refused(char32_t(c))) return event->accept();
    QLineEdit::inputMethodEvent(event);
  }

 private:
  // The handler replaced the key with another character.
  void TypeInstead(char32_t typed) {
    // A replacement backspace deletes as the key would; other control characters and refused
    // characters insert nothing.
    if (typed == 8) return backspace();
    if (typed < 32 || Refused(typed)) return;
    insert(QString::fromUcs4(&typed, 1));
  }
};

// An edit's place among the controls. The line edit inside is made when the
// place is first shown or the edit first used: the first line edit sets up
// Qt's style and reads the system's fonts, which start-up need not wait for.
class EditBox : public QWidget {
 public:
  explicit EditBox(QWidget* parent) : QWidget(parent) {}
  TEdit* edit = nullptr;
  // Kept here so a line edit made later receives it; 32767 is what MaxLength reports as 0.
  int maxLength = 32767;

  // Makes the line edit on first need, filling the box, with the current zoomed font, length limit
  // and owning edit.
  EditWidget* Line() {
    if (line_) return line_;
    RegisterEmbeddedFonts();
    line_ = new EditWidget(this);
    line_->edit = edit;
    line_->setMaxLength(maxLength);
    line_->setFont(ZoomedFont());
    line_->setGeometry(rect());
    // Focus given to the box passes to the line edit.
    setFocusProxy(line_);
    line_->show();  // with the box: made inside its show event, it would stay hidden
    return line_;
  }
  // Null until a line edit exists; readers use it so as not to make one.
  EditWidget* Made() const { return line_; }

 protected:
  void showEvent(QShowEvent* event) override {
    Line();
    QWidget::showEvent(event);
  }
  void resizeEvent(QResizeEvent*) override {
    // Keeps the line edit filling the box; before it exists there is nothing to resize.
    if (line_) line_->setGeometry(rect());
  }

 private:
  EditWidget* line_ = nullptr;
};

std::unique_ptr<WidgetHandle> NewHandle(QWidget* widget, bool windowed) {
  auto handle = std::make_unique<WidgetHandle>(widget);
  handle->windowed = windowed;
  // Stored on the widget as well, so siblings' stacking can be decided from the Qt side alone.
  widget->setProperty(kWindowedProperty, windowed);
  return handle;
}

}  // namespace

void MarkWindowed(QWidget* widget, bool windowed) {
  widget->setProperty(kWindowedProperty, windowed);
}

// --- Handles ------------------------------------------------------------------------

WidgetHandle::WidgetHandle(QWidget* w) : widget(w) {}

WidgetHandle::~WidgetHandle() {
  // The handle owns its widget; if Qt already deleted it with its parent, the QPointer is null and
  // nothing is deleted twice.
  delete widget.data();
}

void WidgetHandle::SetVisible(bool value) {
  // Visible reports this flag, not the widget's, so a control on a hidden form still reads as
  // visible.
  visible = value;
  if (!widget) return;
  // As in the classic toolkit, a control that is hidden gives up the focus, so
  // that the keys go to its form again.
  QWidget* focus = widget->window()->focusWidget();
  if (!value && focus && (focus == widget || widget->isAncestorOf(focus))) focus->clearFocus();
  widget->setVisible(value);
}

void WidgetHandle::ApplyZoom() {
  if (widget) widget->setGeometry(WindowRect(bounds));
}

void ApplyZoomToTree(TControl& control) {
  WidgetHandle& handle = *control.Handle();
  handle.ApplyZoom();
  // An edit's line edit, once made, also takes the new zoomed font; every widget is repainted,
  // then the children recurse.
  if (auto* box = dynamic_cast<EditBox*>(handle.widget.data()); box && box->Made())
    box->Made()->setFont(ZoomedFont());
  if (handle.widget) handle.widget->update();
  for (TControl* child : handle.children) ApplyZoomToTree(*child);
}

void StackNewControl(WidgetHandle& handle) {
  QWidget* widget = handle.widget;
  QWidget* parent = widget ? widget->parentWidget() : nullptr;
  if (!parent) return;
  // Windowed widgets go to the top; others go just beneath the first windowed sibling in the
  // parent's child order, or stay where Qt placed them if there is none.
  if (handle.windowed) return widget->raise();
  for (QObject* sibling : parent->children()) {
    auto* other = qobject_cast<QWidget*>(sibling);
    if (other && other != widget && other->property(kWindowedProperty).toBool()) {
      widget->stackUnder(other);
      return;
    }
  }
}

QWidget* WidgetOf(const TControl& control) {
  return control.Handle()->widget;
}

TForm* FormOf(const TControl& control) {
  const TControl* c = &control;
  while (c->Parent()) c = c->Parent();
  // Walks up to the topmost control; null if that control is not a form.
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

// --- TControl -----------------------------------------------------------------------

TControl::TControl(TWinControl* parent, std::unique_ptr<WidgetHandle> handle)
    : parent_(parent), handle_(std::move(handle)) {
  handle_->owner = this;
  // Bounds start as the widget's geometry; a control without a parent is neither placed, listed
  // nor shown here.
  handle_->bounds = handle_->widget->geometry();
  if (parent_) {
    handle_->ApplyZoom();
    parent_->Handle()->children.push_back(this);
    StackNewControl(*handle_);
    handle_->widget->show();  // controls are visible unless hidden
  }
}

TControl::~TControl() {
  // Controls the game kept no other owner for go with their parent.
  while (!handle_->children.empty()) delete handle_->children.back();
  if (parent_) {
    auto& siblings = parent_->Handle()->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

int TControl::Left() const {
  // A window reads its live geometry in screen pixels; any other control reads its stored
  // game-pixel bounds.
  return handle_->IsWindow() ? handle_->widget->x() : handle_->bounds.x();
}
int TControl::Top() const {
  return handle_->IsWindow() ? handle_->widget->y() : handle_->bounds.y();
}
int TControl::Width() const {
  return handle_->IsWindow() ? handle_->widget->width() : handle_->bounds.width();
}
int TControl::Height() const {
  return handle_->IsWindow() ? handle_->widget->height() : handle_->bounds.height();
}
void TControl::SetLeft(int value) {
  SetBounds(value, Top(), Width(), Height());
}
void TControl::SetTop(int value) {
  SetBounds(Left(), value, Width(), Height());
}
void TControl::SetWidth(int value) {
  SetBounds(Left(), Top(), value, Height());
}
void TControl::SetHeight(int value) {
  SetBounds(Left(), Top(), Width(), value);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // A negative width or height is stored as 0.
  const QRect bounds(left, top, std::max(width, 0), std::max(height, 0));
  // A window is placed directly in screen pixels and its bounds stay unused.
  if (handle_->IsWindow()) return handle_->widget->setGeometry(bounds);
  handle_->bounds = bounds;
  handle_->ApplyZoom();
}

bool TControl::Visible() const {
  return handle_->visible;
}
void TControl::SetVisible(bool value) {
  handle_->SetVisible(value);
}

bool TControl::Enabled() const {
  return !handle_->widget->testAttribute(Qt::WA_Disabled);
}

void TControl::SetEnabled(bool value) {
  QWidget* widget = handle_->widget;
  widget->setEnabled(value);
  // As in the classic toolkit, a disabled picture or label lets clicks through
  // to whatever lies beneath it.
  if (!handle_->windowed) widget->setAttribute(Qt::WA_TransparentForMouseEvents, !value);
}

std::string TControl::Hint() const {
  return handle_->hint;
}

void TControl::SetHint(const std::string& text) {
  handle_->hint = text;
  handle_->widget->setToolTip(QString::fromStdString(text));
}

void TControl::SetHandCursor(bool hand) {
  if (hand)
    handle_->widget->setCursor(Qt::PointingHandCursor);
  else
    handle_->widget->unsetCursor();
}

TPoint TControl::ClientToScreen(TPoint p) const {
  // The game point is multiplied by the zoom, mapped to the screen, and turned back by GamePixel:
  // at zoom 2 the point (3,4) is mapped from widget pixel (6,8).
  const QPoint global = handle_->widget->mapToGlobal(QPoint(p.X * Zoom(), p.Y * Zoom()));
  return {GamePixel(global.x()), GamePixel(global.y())};
}

// --- Controls -----------------------------------------------------------------------

TPanel::TPanel(TWinControl* parent)
    : TWinControl(parent, NewHandle(new PanelWidget(ParentWidget(parent)), true)) {}

TLabel::TLabel(TWinControl* parent)
    : TControl(parent, NewHandle(new LabelWidget(ParentWidget(parent)), false)) {
  // The back-pointer lets the widget's release handler reach OnClick.
  static_cast<LabelWidget*>(WidgetOf(*this))->label = this;
}

TShape::TShape(TWinControl* parent)
    : TControl(parent, NewHandle(new ShapeWidget(ParentWidget(parent)), false)) {}

void TShape::SetPen(TColor color, int width) {
  auto* widget = static_cast<ShapeWidget*>(WidgetOf(*this));
  widget->color = ToQColor(color);
  // A width of 0 or below is drawn as 1.
  widget->penWidth = std::max(width, 1);
  widget->update();
}

TImage::TImage(TWinControl* parent)
    : TControl(parent, NewHandle(new ImageWidget(ParentWidget(parent)), false)),
      picture_(std::make_unique<CanvasTarget>()),
      canvas_(picture_.get()) {
  auto* widget = static_cast<ImageWidget*>(WidgetOf(*this));
  widget->image = this;
  widget->picture = picture_.get();
  picture_->widget = widget;
}

TImage::~TImage() {
  // Clears the widget's pointers before the base destructor frees the widget, so events meanwhile
  // find no image; the widget may already be gone.
  if (auto* widget = static_cast<ImageWidget*>(WidgetOf(*this))) {
    widget->image = nullptr;
    widget->picture = nullptr;
  }
}

TCanvas& TImage::Canvas() {
  return canvas_;
}

TEdit::TEdit(TWinControl* parent)
    : TControl(parent, NewHandle(new EditBox(ParentWidget(parent)), true)) {
  auto* box = static_cast<EditBox*>(WidgetOf(*this));
  // Set before any line edit exists, so Line copies it when it makes one.
  box->edit = this;
  // Placed on a form already shown, the box has made its line edit.
  if (box->Made()) box->Made()->edit = this;
}

namespace {
EditBox* BoxOf(const TEdit& edit) {
  return static_cast<EditBox*>(WidgetOf(edit));
}
}  // namespace

std::string TEdit::Text() const {
  const EditWidget* line = BoxOf(*this)->Made();
  // Reading does not make a line edit: before one exists the text is empty.
  return line ? line->text().toStdString() : std::string();
}
void TEdit::SetText(const std::string& text) {
  BoxOf(*this)->Line()->setText(QString::fromStdString(text));
}

int TEdit::MaxLength() const {
  const int length = BoxOf(*this)->maxLength;
  // SetMaxLength(0) or SetMaxLength(-5) stores 32767, which reads back here as 0.
  return length >= 32767 ? 0 : length;
}

void TEdit::SetMaxLength(int value) {
  EditBox* box = BoxOf(*this);
  box->maxLength = value > 0 ? value : 32767;
  if (box->Made()) box->Made()->setMaxLength(box->maxLength);
}

void TEdit::SetFocus() {
  BoxOf(*this)->Line()->setFocus(Qt::OtherFocusReason);
}

bool TEdit::Focused() const {
  const EditWidget* line = BoxOf(*this)->Made();
  // False while no line edit has been made.
  return line && line->window()->focusWidget() == line;
}

/*
 * Defines the build list: each resource's base name and extension, paired with a deferred maker
 * that draws the picture or makes the sound and then encodes it. Nothing is rendered until a
 * caller invokes an entry's make. The list is built on the first call to Catalogue and the same
 * static vector is returned afterwards.
 */
#include "Catalogue.h"

#include "Art.h"
#include "Sounds.h"

namespace art {

const std::vector<Asset>& Catalogue() {
  // Each adapter captures the drawing function pointer by value, so the returned maker stays valid
  // after these local adapters go out of scope.
  auto jpeg = [](QImage (*draw)()) { return [draw] { return EncodeJpeg(draw()); }; };
  auto bmp = [](QImage (*draw)()) { return [draw] { return EncodeBmp(draw()); }; };
  auto wav = [](Sound (*make)()) { return [make] { return EncodeWav(make()); }; };
  auto help = [](int page) { return [page] { return EncodeJpeg(HelpPage(page)); }; };
  // The lambda is invoked immediately during static initialisation, so its by-reference capture of
  // the local adapters is only used while they exist.
  static const std::vector<Asset> all = [&] {
    std::vector<Asset> assets = {
        {"Elementy", "jpg", jpeg(PieceSheet)},
        {"Zaznaczone", "jpg", jpeg(FixedSheet)},
        {"WylewkiZalane", "jpg", jpeg(FloodedSheet)},
        {"WodaPoziom", "bmp", bmp(WaterStripHorizontal)},
        {"WodaPion", "bmp", bmp(WaterStripVertical)},
        {"Zalamania", "bmp", bmp(WaterBendPatches)},
        {"Plansza", "jpg", jpeg(BoardPicture)},
        {"Cyfry", "jpg", jpeg(DigitSheet)},
        {"Wskaznik", "jpg", jpeg(GaugeBands)},
        {"TloWskaznik", "jpg", jpeg(GaugeBack)},
        {"Kolejne", "jpg", jpeg(QueuePanel)},
        {"TloRurmistrz", "jpg", jpeg(MainBackground)},
        {"TloBig", "jpg", jpeg(BackdropTile)},
        {"Statystyka", "jpg", jpeg(StatsBackground)},
        {"PanelPseudo", "jpg", jpeg(NamePanel)},
        {"PanelNastepny", "jpg", jpeg(NextLevelPanel)},
        {"OProgramie", "jpg", help(1)},
        {"OGrze", "jpg", help(2)},
        {"OAutorze", "jpg", help(3)},
        {"MAINICON", "ico", [] { return EncodeIcon8(IconFace()); }},
        {"Zrzarte", "wav", wav(RefusalSound)},
        {"Komplet", "wav", wav(LevelCompleteSound)},
        {"KoniecGry", "wav", wav(GameOverFanfare)},
    };
    // The launcher icons, and the window icon's other sizes.
    for (int size : kLauncherIconSizes)
      assets.push_back(
          {"Ikona" + std::to_string(size), "png", [size] { return EncodePng(IconFace(size)); }});
    return assets;
  }();
  return all;
}

}  // namespace art

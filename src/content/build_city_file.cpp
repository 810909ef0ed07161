// The city file controls of the browser: the sound menu grows a second column with the two
// buttons (its switches keep their place), and a dialog in the shared look asks before the
// city of a file replaces the city, with both cities' building counts.
#include "content/build_city_file.h"

#include "audio/menus.h"
#include "city/city_sharing.h"
#include "content/ui_factory.h"
#include "content/ui_style.h"
#include "platform/player_files.h"
#include "platform/scene.h"

namespace content {

namespace {

constexpr float kColumn = 520;  // the sound menu's width, that of its first column
constexpr float kSecondColumn = 420;

void menuButtons(const art::UiArt& ui) {
    // The menu's box, on its modal layer.
    eng::GameObject* menu = findChild(menus().soundMenu, "soundMenuBox");
    auto* rt = menu ? menu->getComponent<eng::RectTransform>() : nullptr;
    if (!rt) return;
    // The switches' rows stay where they are when the menu grows to the right; the close
    // button keeps to the menu's corner, over the file buttons.
    for (eng::GameObject* row : menu->children())
        if (auto* r = row->getComponent<eng::RectTransform>(); r && row->name() != "soundMenuClose") {
            r->anchoredPosition.x += kColumn * (r->anchorMin.x);
            r->anchorMin.x = r->anchorMax.x = 0;
        }
    rt->sizeDelta.x += kSecondColumn;
    const struct {
        const char* name;
        const char* text;
        const char* op;
        int color;
        float y;
    } buttons[] = {{"saveCityFileButton", "Save city file", "saveCityFile", art::UiArt::kBlue, -110},
                   {"loadCityFileButton", "Load city file", "loadCityFile", art::UiArt::kGreen, -250}};
    for (const auto& b : buttons)
        textButton(menu, b.name, at({0, 1}, {kColumn + kSecondColumn / 2 - 30, b.y}, {380, 120}, {0.5f, 1}),
                   ui, b.color, b.text, b.op, std::nullopt, 46);
}

void importDialog(eng::GameObject* canvas, const art::UiArt& ui) {
    Dialog d = dialog(canvas, "importDialog", ui, {900, 760}, "Load city?", {"closeImportDialog"});
    citySharing().importText = inkText(d.box, "importText", at({0.5f, 0.6f}, {0, 0}, {760, 260}), "", 52);
    textButton(d.box, "importReplace", at({0.5f, 0.2f}, {0, 0}, {560, 170}), ui, art::UiArt::kGreen,
               "Replace", "replaceCity");
    closeButton(d.box, "importDialogClose", ui, "closeImportDialog");
    d.finish();
    d.root->setActive(false);
    citySharing().importDialog = d.root;
}

}  // namespace

void buildCityFileControls(eng::GameObject* canvas, const GameAssets& a) {
    if (!eng::playerFilesOffered()) return;
    menuButtons(a.ui);
    importDialog(canvas, a.ui);
}

}  // namespace content

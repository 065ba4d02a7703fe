/*
 * Lays out a hidden full-screen page on which the fight's keys are shown and rebound, and returns
 * the editor that runs it. The builder puts the editor on the page's root first, then hangs the
 * title, the buttons, the message line and the table of keys below it, with the editor as the
 * target of every button. For each key button it also adds an entry to the editor's cells, and the
 * button carries that entry's index, so the two must be made in step.
 */
#include "content/KeysPage.hpp"

#include "menus/KeysEditor.hpp"
#include "platform/ui/FitsWidth.hpp"
#include "platform/ui/RectTransform.hpp"

#include <string>

namespace tb {
namespace {

using namespace ui;

// Reference units from the page's top edge; columns from its middle.
constexpr float kInset = 40.0f;
constexpr float kTopRow = -30.0f;
constexpr glm::vec2 kTitleSize{400.0f, 90.0f};
constexpr glm::vec2 kBackSize{240.0f, 90.0f};
constexpr glm::vec2 kResetSize{240.0f, 90.0f};
constexpr float kButtonGap = 20.0f;
constexpr float kMessageTop = -135.0f;
constexpr float kMessageHeight = 60.0f;
constexpr float kHeadingTop = -205.0f;
constexpr float kFirstRowTop = -265.0f;
constexpr float kRowPitch = 100.0f;
constexpr float kCellHeight = 84.0f;
constexpr float kLabelWidth = 290.0f;
constexpr float kCellWidth = 190.0f;
constexpr float kCellGap = 10.0f;
// 290 + 3 * (10 + 190) = 890. The 3 is the number of slots in a row, so a change to
// KeyBindings::kSlots needs a change here too.
constexpr float kColumnWidth = kLabelWidth + 3.0f * (kCellGap + kCellWidth);
constexpr float kColumnGap = 40.0f;
// Rows 0 to 6 go left and the rest right. The table's height is reckoned from this count, so more
// than 14 actions would run past the table's foot.
constexpr std::size_t kRowsInFirstColumn = 7;
constexpr float kTableWidth = 2.0f * kColumnWidth + kColumnGap;
constexpr float kTableHeight = kHeadingTop - kFirstRowTop + kRowsInFirstColumn * kRowPitch; // the headings and the rows
constexpr float kTableMargin = 20.0f;
constexpr float kCaptionFont = 30.0f;
constexpr glm::vec4 kPageColour{0.05f, 0.06f, 0.10f, 0.96f};

// A widget whose left edge is `left` from the page's middle and top `top` below its top.
Place fromTop(float left, float top, glm::vec2 size) { return at(anchor::Top, {left + size.x * 0.5f, top}, size); }

} // namespace

KeysEditor& buildKeysPage(Kit& kit, Object& parent)
{
    Image& page = kit.panel(parent, "KeysPage", fill(), kPageColour);
    Object& root = page.object();
    KeysEditor& editor = root.add<KeysEditor>();
    editor.page = Ref<Object>(root);
    // The page's words and keys keep to the safe area; the table of keys shrinks to fit across it.
    Object& area = kit.node(root, "KeysArea", fill());
    area.get<RectTransform>()->keepsToSafeArea = true;
    Object& table = kit.node(area, "KeysTable", at(anchor::Top, {0.0f, kHeadingTop}, {kTableWidth, kTableHeight}));
    FitsWidth& fits = table.add<FitsWidth>();
    fits.leftMargin = fits.rightMargin = kTableMargin;

    kit.text(area, "KeysTitle", at(anchor::TopLeft, {kInset, kTopRow}, kTitleSize), "KEYS", font::Heading,
             TextAlignment::MiddleLeft, colour::Gold);
    kit.backKey(kit.button(area, "KeysBack", at(anchor::TopRight, {-kInset, kTopRow}, kBackSize), "BACK", editor,
                           "Back", {}, colour::Green));
    kit.button(area, "KeysReset", at(anchor::TopRight, {-kInset - kBackSize.x - kButtonGap, kTopRow}, kResetSize),
               "RESET", editor, "ResetKeys", {}, colour::Steel);
    // The band is given as a distance down, hence the turned sign: it runs from 135 to 195 and
    // ends 10 above the headings.
    editor.message = Ref<Text>(kit.text(area, "KeysMessage", topBand(kMessageHeight, -kMessageTop), "",
                                        font::Body, TextAlignment::MiddleCenter, colour::Mist));

    // Left edges at -910 and 20: two columns of 890 then fill the table's 1820 exactly, with the
    // gap of 40 in the middle.
    const float columnLeft[2] = {-kColumnGap * 0.5f - kColumnWidth, kColumnGap * 0.5f};
    for (float left : columnLeft) {
        const char* heads[KeyBindings::kSlots] = {"KEY", "KEY", "PAD"};
        for (std::size_t slot = 0; slot < KeyBindings::kSlots; ++slot) {
            // Must match the cells' x below, or the headings drift off their columns. Slot 2
            // starts at left + 700 and ends at left + 890, the column's right edge.
            const float x = left + kLabelWidth + kCellGap + static_cast<float>(slot) * (kCellWidth + kCellGap);
            kit.text(table, "KeysHeading", fromTop(x, 0.0f, {kCellWidth, kCellHeight * 0.6f}), heads[slot],
                     font::Small, TextAlignment::MiddleCenter, colour::Mist);
        }
    }

    for (std::size_t row = 0; row < KeyBindings::kActions.size(); ++row) {
        const KeyBindings::Named& action = KeyBindings::kActions[row];
        const std::size_t column = row < kRowsInFirstColumn ? 0 : 1;
        const float left = columnLeft[column];
        // Counted from the table's top, which is the heading line: row 0 sits at -60, and row 8,
        // second in the right column, at -160.
        const float top = kFirstRowTop - kHeadingTop - static_cast<float>(column == 0 ? row : row - kRowsInFirstColumn) * kRowPitch;
        kit.text(table, "KeysLabel" + std::string(action.name), fromTop(left, top, {kLabelWidth, kCellHeight}),
                 std::string(action.label), font::Body, TextAlignment::MiddleLeft);
        for (std::size_t slot = 0; slot < KeyBindings::kSlots; ++slot) {
            const float x = left + kLabelWidth + kCellGap + static_cast<float>(slot) * (kCellWidth + kCellGap);
            const std::string name = "Key" + std::string(action.name) +
                                     (slot == KeyBindings::kPadSlot ? std::string("Pad") : std::to_string(slot + 1));
            // Read before the push_back below, so it is the place the new cell will take. With
            // three slots to a row, slot 1 of row 2 gets 7.
            const int index = static_cast<int>(editor.cells.size());
            Button& cell = kit.button(table, name, fromTop(x, top, {kCellWidth, kCellHeight}), std::string(KeysEditor::kNoKey),
                                      editor, "Choose", index, colour::Steel);
            // Relies on the caption being the button's first child; another child put ahead of it
            // would break this.
            Text& caption = *cell.object().transform().children().front()->get<Text>();
            caption.fontSize = kCaptionFont;
            editor.cells.push_back({action.action, slot, Ref<Text>(caption), Ref<Image>(*cell.object().get<Image>())});
        }
    }
    editor.waitingColour = colour::Gold;
    editor.cellColour = colour::Steel;
    root.setActive(false);
    return editor;
}

} // namespace tb

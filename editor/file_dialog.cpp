// The dialog keeps no list of names between listings: every listing runs
// the directory search again and hands back what it drew, and the entry
// whose running number equals the selected index becomes the chosen name.
#include "editor/file_dialog.h"

#include <cstdint>
#include <vector>

#include "editor/drawing_kit.h"
#include "editor/mouse_services.h"
#include "editor/screen_box.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/dos.h"

namespace {
using enum gfx::Colour;

// Normal files only: hidden and system files, directories and volume
// labels stay out of the list, whatever the archive and read-only bits.
constexpr uint8_t kSearchAttribute = dos::kAttributeArchive;
constexpr int16_t kMaxEntries = 242;
constexpr int16_t kRowsPerColumn = 27;
constexpr int kColumnWidth = 55;
constexpr int kRowHeight = 12;
constexpr int16_t kNoSelection = -1;
constexpr size_t kMaxTypedLength = 8;
// The scan code of Del (after a 0), which is also the code of capital S.
constexpr uint8_t kDeleteCode = 83;
// Blanks the name box and leaves the typed text alone.
constexpr uint8_t kBlankCode = 28;

constexpr ScreenBox kListArea{11, 11, 499, 339};

// The caller's mode text: "1" saves, anything else ("0") loads.
enum class DialogMode { kLoad, kSave };
DialogMode ModeOf(const std::string& mode) { return mode == "1" ? DialogMode::kSave : DialogMode::kLoad; }

// The entries of one listing, in the order the search reported them.
using Listing = std::vector<std::string>;

// The state of one run of the dialog.
DialogMode dialog_mode = DialogMode::kLoad;
std::string search_mask;
std::string mask_extension;  // characters 2-5 of the mask: ".sbi" for "*.sbi"
std::string chosen_name;
std::string typed_text;
int16_t entry_count = 0;  // of the latest listing

// Only saving reads the keyboard, draws the typing help and asks before
// overwriting.
bool Saving() { return dialog_mode == DialogMode::kSave; }

enum class PressOutcome { kKeepWaiting, kCancelled, kAccepted };

void DrawButtonLabels(const char* lower_label) {
  gfx::SetColour(kBlack);
  gfx::SetTextStyle(gfx::kBitmapFont, 0);
  gfx::SetTextJustify(gfx::kCentreText, gfx::kCentreVertical);
  gfx::OutTextXY(594, 293, " Abbruch ");
  gfx::OutTextXY(594, 329, lower_label);
}

void DrawTypingHelp() {
  DrawSunkenBox(510, 50, 629, 110);
  gfx::SetColour(kYellow);
  gfx::SetTextStyle(gfx::kSmallFont, 0);
  gfx::SetTextJustify(gfx::kLeftText, gfx::kCentreVertical);
  gfx::OutTextXY(515, 63,
                 " neuen Namen \x81"
                 "ber ");
  gfx::OutTextXY(515, 73, " Tastatur eingeben ");
  gfx::OutTextXY(515, 93,
                 " l\x94"
                 "schen = Del ");
}

void DrawSeparators() {
  gfx::SetColour(kWhite);
  for (int i = 0; i < 8; ++i) gfx::Line(62 + kColumnWidth * i, 10, 62 + kColumnWidth * i, 340);
}

// An entry is drawn without its dot and three-letter extension.
std::string ShownName(const std::string& entry) { return entry.size() > 4 ? entry.substr(0, entry.size() - 4) : ""; }

// Draws every entry the search reports, up to 242, the one whose running
// number is highlighted in light red, and hands them back.
Listing DrawListing(int16_t highlighted) {
  Listing listing;
  int x = 60, y = 20;
  gfx::SetTextStyle(gfx::kSmallFont, 0);
  gfx::SetTextJustify(gfx::kRightText, gfx::kCentreVertical);
  dos::SearchRecord record;
  uint16_t error = dos::FindFirst(search_mask, kSearchAttribute, record);
  while (error == dos::kNoError && listing.size() < size_t(kMaxEntries)) {
    gfx::SetColour(int(listing.size()) == highlighted ? kLightRed : kGreen);
    gfx::OutTextXY(x, y, ShownName(record.name));
    y += kRowHeight;
    if (y > 340) {
      x += kColumnWidth;
      y = 20;
    }
    listing.push_back(record.name);
    if (listing.size() < size_t(kMaxEntries)) error = dos::FindNext(record);
  }
  return listing;
}

// The entry at the selected index becomes the chosen name; when the
// listing has none there (it is empty), the chosen name stays.
void ChooseFrom(const Listing& listing, int16_t selected_index) {
  if (selected_index >= 0 && size_t(selected_index) < listing.size()) chosen_name = listing[size_t(selected_index)];
}

void DrawNameText(const std::string& text) {
  gfx::SetColour(kLightRed);
  gfx::SetTextStyle(gfx::kSmallFont, 6);
  gfx::SetTextJustify(gfx::kRightText, gfx::kCentreVertical);
  gfx::OutTextXY(627, 25, text);
}

// In save mode the box shows the mask while nothing is chosen.
void DrawChosenName() { DrawNameText(Saving() && chosen_name.empty() ? search_mask : chosen_name); }

void BuildScreen() {
  gfx::ClearScreen();
  chosen_name.clear();
  DrawRaisedBox(0, 0, 639, 350);
  DrawRaisedBox(559, 314, 629, 340);
  DrawRaisedBox(559, 278, 629, 304);
  DrawButtonLabels(Saving() ? " save " : " load ");
  if (Saving()) DrawTypingHelp();
  DrawSunkenBox(10, 10, 500, 340);
  DrawSunkenBox(510, 10, 629, 40);
  DrawSeparators();
  entry_count = int16_t(DrawListing(kNoSelection).size());
  DrawChosenName();
  MouseShow();
  typed_text.clear();
}

bool IsNameCharacterCode(uint8_t code) { return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z'); }

// One code of the keyboard; an extended key's 0 and its scan code are
// handled one by one, so Del is a 0 (nothing) and then 83 (delete).
void HandleKey() {
  MouseHide();
  DrawSunkenBox(510, 10, 629, 40);
  uint8_t code = dos::ReadKey();
  if (code != kBlankCode) {
    if (typed_text.size() != kMaxTypedLength && IsNameCharacterCode(code)) typed_text += char(code);
    if (code == kDeleteCode && !typed_text.empty()) typed_text.pop_back();
    DrawNameText(typed_text + mask_extension);
  }
  chosen_name = typed_text + mask_extension;
  MouseShow();
}

// The running number of the entry under a press in the list. The last
// pixel row, y 339, still belongs to row 26 of its column.
int16_t EntryIndexAt(int16_t x, int16_t y) {
  int row = (y - 15) / kRowHeight;
  if (row > kRowsPerColumn - 1) row = kRowsPerColumn - 1;
  return int16_t((x - 7) / kColumnWidth * kRowsPerColumn + row);
}

PressOutcome HandlePress(int16_t x, int16_t y) {
  MouseHide();
  bool on_cancel = kCancelButton.Holds(x, y);
  bool on_lower = kLowerButton.Holds(x, y);
  if (!on_cancel && !on_lower) {
    int16_t selected_index = kListArea.Holds(x, y) ? EntryIndexAt(x, y) : 0;
    if (selected_index >= entry_count) selected_index = int16_t(entry_count - 1);
    DrawSunkenBox(10, 10, 500, 340);
    DrawSunkenBox(510, 10, 629, 40);
    DrawSeparators();
    const Listing listing = DrawListing(selected_index);
    entry_count = int16_t(listing.size());
    ChooseFrom(listing, selected_index);
    if (Saving() && !typed_text.empty()) chosen_name = typed_text + mask_extension;
    DrawChosenName();
  }
  MouseShow();
  if (on_cancel) {
    chosen_name.clear();
    return PressOutcome::kCancelled;
  }
  if (on_lower) return PressOutcome::kAccepted;
  typed_text.clear();
  return PressOutcome::kKeepWaiting;
}

// Keys and presses until a button ends the dialog. A held button is
// handled again at every reading.
void WaitForChoice() {
  for (;;) {
    if (Saving() && dos::KeyAvailable()) HandleKey();
    uint16_t buttons = 0;
    int16_t x = 0, y = 0;
    MouseRead(buttons, x, y);
    if (buttons == 0) continue;
    if (HandlePress(x, y) != PressOutcome::kKeepWaiting) return;
  }
}

void WaitForButtons(bool down, int16_t& x, int16_t& y) {
  uint16_t buttons = 0;
  do {
    MouseRead(buttons, x, y);
  } while ((buttons != 0) != down);
}

// True when the user lets go of the button anywhere but on " Abbruch ".
// The pointer is hidden afterwards.
bool ConfirmOverwrite() {
  MouseHide();
  DrawRaisedBox(400, 240, 634, 345);
  DrawSunkenBox(410, 250, 549, 330);
  DrawRaisedBox(559, 314, 629, 340);
  DrawRaisedBox(559, 278, 629, 304);
  DrawButtonLabels(" ok ");
  gfx::SetColour(kLightRed);
  gfx::OutTextXY(480, 270, "File existiert");
  gfx::OutTextXY(480, 290, "schon!");
  gfx::OutTextXY(480, 310,
                 "\x9A"
                 "berschreiben?");
  MouseShow();
  int16_t x = 0, y = 0;
  WaitForButtons(false, x, y);
  WaitForButtons(true, x, y);
  WaitForButtons(false, x, y);
  MouseHide();
  return !kCancelButton.Holds(x, y);
}

}  // namespace

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  dos::SearchRecord record;
  return dos::FindFirst(name, kSearchAttribute, record) == dos::kNoError;
}

std::string FileDialog(const std::string& mode, const std::string& mask) {
  dialog_mode = ModeOf(mode);
  search_mask = mask;
  mask_extension = mask.size() > 1 ? mask.substr(1, 4) : std::string();
  for (;;) {
    BuildScreen();
    WaitForChoice();
    // An empty name never exists, so a cancel never asks.
    if (!Saving() || !FileExists(chosen_name)) {
      MouseHide();
      return chosen_name;
    }
    if (ConfirmOverwrite()) return chosen_name;
  }
}

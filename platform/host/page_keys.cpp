// Keys of a web page as PC key codes.

#include "platform/host/page_keys.h"

#include <array>

#include "platform/machine/cp437.h"

namespace host {
namespace {

struct NamedKey {
  std::string_view name;
  PageKey key;
};

constexpr std::array<NamedKey, 24> kNamedKeys{{
    {"Enter", {false, 13}},     {"Backspace", {false, 8}}, {"Tab", {false, 9}},     {"Escape", {false, 27}},
    {"Delete", {true, 83}},     {"Insert", {true, 82}},    {"Home", {true, 71}},    {"End", {true, 79}},
    {"PageUp", {true, 73}},     {"PageDown", {true, 81}},  {"ArrowUp", {true, 72}}, {"ArrowLeft", {true, 75}},
    {"ArrowRight", {true, 77}}, {"ArrowDown", {true, 80}}, {"F1", {true, 59}},      {"F2", {true, 60}},
    {"F3", {true, 61}},         {"F4", {true, 62}},        {"F5", {true, 63}},      {"F6", {true, 64}},
    {"F7", {true, 65}},         {"F8", {true, 66}},        {"F9", {true, 67}},      {"F10", {true, 68}},
}};

}  // namespace

bool PageKeyOfName(std::string_view name, PageKey& key) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) {
      key = named.key;
      return true;
    }
  }
  return false;
}

uint8_t PageKeyOfCharacter(char32_t character) {
  const int code = machine::UnicodeToCp437(character);
  return code < 0 ? uint8_t('?') : uint8_t(code);
}

}  // namespace host

// A streaming vCard tokenizer: property names with their parameters, and values decoded from
// quoted-printable or base64. Line folding (a line break and the white-space byte after it) becomes one
// space; a quoted-printable line ending in '=' continues without one.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum VCARD_ENCODING : int {
  VCARD_ENCODING_NONE = 0,
  VCARD_ENCODING_QUOTED_PRINTABLE = 1,
  VCARD_ENCODING_BASE64 = 2,
  VCARD_ENCODING_8BIT = 3,
};

struct VCARD_PARAM {
  std::string_view name;
  std::string_view value;  // empty when the parameter has no '='
};

class CVCardTokenizer {
 public:
  // name: the property name as written (with any group prefix); params: in order of appearance.
  using PropertyHandler = std::function<void(std::string_view name, std::span<const VCARD_PARAM> params)>;
  // Called once with the decoded value (when it is not empty) and once with null bytes and length 0.
  using ValueHandler = std::function<void(const char* bytes, std::size_t length, int encoding)>;

  static std::unique_ptr<CVCardTokenizer> Create();

  void SetPropertyHandler(PropertyHandler handler) { onProperty_ = std::move(handler); }
  void SetValueHandler(ValueHandler handler) { onValue_ = std::move(handler); }

  // 1, or 0 when a character could not be processed (a parameter without a name or value).
  int Feed(const char* bytes, std::size_t length, bool final);

 private:
  CVCardTokenizer();
  bool ProcessChar(char c);
  void Reset();
  void EmitProperty();
  void DecodeValueChar(char c);
  void EndValue();
  void Append(char c) { text_.push_back(c); }

  bool lineStart_ = true;
  bool fold_ = false;
  std::string text_;
  int state_ = 0;
  bool skipBlanks_ = true;
  std::vector<std::pair<std::size_t, std::size_t>> params_;  // name, value offsets (npos: no value)
  bool escape_ = false;
  int encoding_ = VCARD_ENCODING_NONE;
  bool qpPending_ = false;
  char qpHeld_ = 0;
  bool qpHasHeld_ = false;
  char b64Held_[4] = {};
  int b64Count_ = 0;
  PropertyHandler onProperty_;
  ValueHandler onValue_;
  std::vector<VCARD_PARAM> paramViews_;
};

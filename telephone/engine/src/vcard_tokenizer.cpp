/*
 * Splits a vCard byte stream into properties and decoded values, and reports both through
 * handlers. Feed removes carriage returns and resolves line folds, ProcessChar runs the state
 * machine on what is left, and EmitProperty and EndValue call the handlers. One buffer, text_,
 * first collects the property name and parameters and then the value, so each handler has to copy
 * what it wants to keep. All state lives in members, so input may be split between Feed calls at
 * any byte.
 */
#include <telephone/vcard_tokenizer.h>

#include "vcard_names.h"

namespace {

enum State { kName = 0, kParamStart = 1, kParamName = 2, kParamValueStart = 3, kParamValue = 4, kValue = 5 };

// Reset gives back a buffer that grew beyond this, so one large value does not hold its memory for
// the rest of the stream.
constexpr std::size_t kKeepCapacity = 1024;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0;  // '=' and stray characters carry no bits
}

}  // namespace

std::unique_ptr<CVCardTokenizer> CVCardTokenizer::Create() {
  return std::unique_ptr<CVCardTokenizer>(new CVCardTokenizer());
}

CVCardTokenizer::CVCardTokenizer() { Reset(); }

// A newline is held back until the next line's first character shows whether that line is a
// continuation. "FN:Ab", newline, " cd" gives the value "Ab cd", since the fold is passed on as
// one space; a line that starts with a non-blank sends the newline instead. Returns 0 at the first
// malformed parameter and leaves the rest of the bytes unread.
int CVCardTokenizer::Feed(const char* bytes, std::size_t length, bool final) {
  for (std::size_t i = 0; i < length; ++i) {
    const char c = bytes[i];
    // Carriage returns never reach the states: a soft line break "=\r\n" must not hold the '\r'.
    if (c == '\r') continue;
    if (lineStart_) {
      if (c == '\n') continue;
      if (IsBlank(c) && !fold_) {
        fold_ = true;
        continue;
      }
      lineStart_ = false;
      if (fold_) {
        // A '=' pending at the end of the folded line was a soft break. Left pending, it would
        // take the fold's space as its first hex digit.
        if (encoding_ == VCARD_ENCODING_QUOTED_PRINTABLE) qpPending_ = false, qpHasHeld_ = false;
        if (!ProcessChar(' ')) return 0;
      } else if (!ProcessChar('\n')) {
        return 0;
      }
    }
    if (c == '\n') {
      lineStart_ = true;
      fold_ = false;
      continue;
    }
    if (!ProcessChar(c)) return 0;
  }
  if (final && !ProcessChar('\n')) return 0;
  return 1;
}

bool CVCardTokenizer::ProcessChar(char c) {
  switch (state_) {
    case kName:
      if (c == '\n') {
        Reset();
      } else if (c == ':') {
        EmitProperty();
      } else if (c == ';') {
        Append(0);
        state_ = kParamStart;
      } else if (!IsBlank(c)) {
        Append(c);
      }
      return true;
    case kParamStart:
      if (c == ':') {
        Reset();
        return false;
      }
      if (IsBlank(c)) return true;
      // Offsets are stored instead of pointers because text_ may move while it grows. "TEL;HOME:"
      // leaves TEL, a zero, HOME in text_ and the pair (4, npos), where npos means the parameter
      // has no value.
      params_.emplace_back(text_.size(), std::string::npos);
      state_ = kParamName;
      Append(c);
      return true;
    case kParamName:
      if (c == ':') {
        EmitProperty();
      } else if (c == ';') {
        Append(0);
        state_ = kParamStart;
      } else if (c == '=') {
        Append(0);
        state_ = kParamValueStart;
      } else if (!IsBlank(c)) {
        Append(c);
      }
      return true;
    case kParamValueStart:
      if (c == ':' || c == ';') {
        Reset();
        return false;
      }
      if (IsBlank(c)) return true;
      params_.back().second = text_.size();
      state_ = kParamValue;
      Append(c);
      return true;
    case kParamValue:
      if (c == ':') {
        EmitProperty();
      } else if (c == ';') {
        // A backslash before ';' puts the semicolon into the value instead of ending the
        // parameter.
        if (escape_) {
          escape_ = false;
          Append(';');
        } else {
          Append(0);
          state_ = kParamStart;
        }
      } else if (c == '\\') {
        if (escape_) {
          escape_ = false;
          Append('\\');
        } else {
          escape_ = true;
        }
      } else if (!IsBlank(c)) {
        Append(c);
      }
      return true;
    default:  // kValue
      if (c == '\n') {
        EndValue();
      } else if (c == ' ' && skipBlanks_) {
        // leading blanks of a value are dropped
      } else {
        skipBlanks_ = false;
        if (onValue_) DecodeValueChar(c);
      }
      return true;
  }
}

// The last zero is appended before base is taken, so text_ no longer moves while the views are
// built. They point into text_, which is cleared right after the handler returns. An ENCODING
// value that matches no branch leaves VCARD_ENCODING_NONE from Reset.
void CVCardTokenizer::EmitProperty() {
  if (onProperty_) {
    Append(0);
    paramViews_.clear();
    const char* base = text_.data();
    for (const auto& [nameAt, valueAt] : params_) {
      VCARD_PARAM p;
      p.name = std::string_view(base + nameAt);
      if (valueAt != std::string::npos) p.value = std::string_view(base + valueAt);
      if (NameIs(p.name, "ENCODING") && !p.value.empty()) {
        if (NameIs(p.value, "QUOTED-PRINTABLE")) {
          encoding_ = VCARD_ENCODING_QUOTED_PRINTABLE;
        } else if (NameIs(p.value, "BASE64") || NameIs(p.value, "B")) {
          // vCard 3.0 names base64 "B"
          encoding_ = VCARD_ENCODING_BASE64;
        } else if (NameIs(p.value, "8BIT")) {
          encoding_ = VCARD_ENCODING_8BIT;
        }
      }
      paramViews_.push_back(p);
    }
    onProperty_(std::string_view(base), paramViews_);
  }
  text_.clear();
  state_ = kValue;
}

void CVCardTokenizer::DecodeValueChar(char c) {
  switch (encoding_) {
    case VCARD_ENCODING_QUOTED_PRINTABLE:
      if (!qpPending_) {
        if (c == '=') {
          qpPending_ = true;
          qpHasHeld_ = false;
        } else {
          Append(c);
        }
      } else if (!qpHasHeld_) {
        qpHeld_ = c;
        qpHasHeld_ = true;
      } else {
        // For "=C3" the held 'C' is 12 and the '3' is 3, so the byte is 12 * 16 + 3 = 195.
        const int high = HexDigit(qpHeld_);
        const int low = HexDigit(c);
        if (high >= 0 && low >= 0) {
          Append(static_cast<char>(high * 16 + low));
        } else {  // not an escape after all: keep what was written
          Append('=');
          Append(qpHeld_);
          Append(c);
        }
        qpPending_ = false;
        qpHasHeld_ = false;
      }
      return;
    case VCARD_ENCODING_BASE64: {
      if (IsBlank(c)) return;
      b64Held_[b64Count_++] = c;
      if (b64Count_ < 4) return;
      // Four characters of 6 bits make three bytes: "TWFu" has the values 19, 22, 5 and 46, which
      // join to 0x4D616E, "Man". Each '=' at the end removes one byte, so "TQ==" gives just "M".
      const unsigned bits = (Base64Value(b64Held_[0]) << 18) | (Base64Value(b64Held_[1]) << 12) |
                            (Base64Value(b64Held_[2]) << 6) | Base64Value(b64Held_[3]);
      Append(static_cast<char>((bits >> 16) & 0xFF));
      if (b64Held_[2] != '=') Append(static_cast<char>((bits >> 8) & 0xFF));
      if (b64Held_[3] != '=' && b64Held_[2] != '=') Append(static_cast<char>(bits & 0xFF));
      b64Count_ = 0;
      return;
    }
    default: Append(c);
  }
}

void CVCardTokenizer::EndValue() {
  if (!onValue_) {
    Reset();
    return;
  }
  // An unfinished group is padded as if '=' had been written: "TWE" decodes like "TWE=" to "Ma".
  // The fourth character sets b64Count_ back to 0, which ends the loop.
  if (encoding_ == VCARD_ENCODING_BASE64 && b64Count_ > 0) {
    while (b64Count_ > 0 && b64Count_ < 4) DecodeValueChar('=');
  }
  if (encoding_ == VCARD_ENCODING_QUOTED_PRINTABLE && qpPending_) {
    // soft line break: the value goes on with the next line
    qpPending_ = false;
    qpHasHeld_ = false;
    // Leaving without Reset keeps state_ and text_, so the next line's bytes are added to the same
    // value.
    return;
  }
  // A value comes in one piece, followed by a null call that marks its end; an empty value yields
  // the null call alone.
  if (!text_.empty()) onValue_(text_.data(), text_.size(), encoding_);
  onValue_(nullptr, 0, encoding_);
  Reset();
}

// lineStart_ and fold_ are left alone because they belong to Feed, which may be in the middle of a
// line change when this runs.
void CVCardTokenizer::Reset() {
  state_ = kName;
  text_.clear();
  if (text_.capacity() > kKeepCapacity) text_.shrink_to_fit();
  skipBlanks_ = true;
  params_.clear();
  escape_ = false;
  encoding_ = VCARD_ENCODING_NONE;
  qpPending_ = false;
  qpHasHeld_ = false;
  b64Count_ = 0;
}

// Pinyin composition on the dictionary engine: letters typed so far, the Chinese candidates they
// spell, and the choice of candidates until the whole spelling has become characters.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace ime_pinyin {
class MatrixSearch;
}

namespace vemo::sip {

// The dictionary the engine ships with (VEMO_PINYIN_DICT overrides it).
std::string SystemDictionaryPath();

class PinyinComposer {
 public:
  // Null when the dictionary cannot be opened. The user dictionary is where the engine keeps what
  // it learns from choices; it is created when missing.
  static std::unique_ptr<PinyinComposer> Open(const std::string& system_dictionary, const std::string& user_dictionary);
  ~PinyinComposer();
  PinyinComposer(const PinyinComposer&) = delete;
  PinyinComposer& operator=(const PinyinComposer&) = delete;

  // Takes a letter a..z; false (nothing changes) for any other character, for a spelling at its
  // length limit, and for a letter that no syllable can continue with.
  bool AddLetter(char letter);
  // Drops the last letter typed; the choices made so far are undone.
  void Backspace();
  void Clear();

  bool Composing() const { return !spelling_.empty(); }
  const std::string& Spelling() const { return spelling_; }
  // What the composition shows: the characters chosen so far, then the letters still open.
  std::wstring Display() const;

  std::size_t CandidateCount() const { return candidateCount_; }
  // Candidates first..first+count-1 (fewer at the end). Candidate 0 is the whole spelling as
  // the engine would write it.
  std::vector<std::wstring> Candidates(std::size_t first, std::size_t count) const;
  // Takes a candidate for the letters it covers. When the whole spelling is then written in
  // characters, returns that text and the composition is over; otherwise returns empty and the
  // candidates are those for the letters left.
  std::wstring Choose(std::size_t index);

  static constexpr std::size_t kMaxSpelling = 32;

 private:
  explicit PinyinComposer(std::unique_ptr<ime_pinyin::MatrixSearch> engine);
  std::wstring Candidate(std::size_t index) const;
  void Search();

  std::unique_ptr<ime_pinyin::MatrixSearch> engine_;
  std::string spelling_;
  std::size_t candidateCount_ = 0;
};

}  // namespace vemo::sip

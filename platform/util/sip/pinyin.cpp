/*
 * Wraps the dictionary engine as a composer that takes one letter at a time. spelling_ holds the
 * letters typed, and the engine holds the search over them together with the choices made;
 * candidateCount_ caches its number of candidates. The three must be kept in step, so a change to
 * the spelling is followed by a search or a reset before candidates are read.
 */
#include "pinyin.h"

#include <cstdlib>

#include <matrixsearch.h>

namespace vemo::sip {

namespace {

constexpr std::size_t kMaxCandidateChars = 64;

}  // namespace

std::string SystemDictionaryPath() {
  // A variable that is set but empty counts as unset.
  if (const char* path = std::getenv("VEMO_PINYIN_DICT"); path && *path) return path;
  return VEMO_PINYIN_SYSTEM_DICT;
}

std::unique_ptr<PinyinComposer> PinyinComposer::Open(const std::string& system_dictionary,
                                                     const std::string& user_dictionary) {
  auto engine = std::make_unique<ime_pinyin::MatrixSearch>();
  if (!engine->init(system_dictionary.c_str(), user_dictionary.c_str())) return nullptr;
  engine->set_max_lens(kMaxSpelling, kMaxSpelling);
  return std::unique_ptr<PinyinComposer>(new PinyinComposer(std::move(engine)));
}

PinyinComposer::PinyinComposer(std::unique_ptr<ime_pinyin::MatrixSearch> engine) : engine_(std::move(engine)) {
  engine_->reset_search();
}

PinyinComposer::~PinyinComposer() { engine_->close(); }

void PinyinComposer::Search() {
  if (spelling_.empty()) {
    engine_->reset_search();
    candidateCount_ = 0;
    return;
  }
  engine_->search(spelling_.data(), spelling_.size());
  candidateCount_ = engine_->get_candidate_num();
}

bool PinyinComposer::AddLetter(char letter) {
  if (letter < 'a' || letter > 'z' || spelling_.size() >= kMaxSpelling) return false;
  spelling_.push_back(letter);
  const std::size_t parsed = engine_->search(spelling_.data(), spelling_.size());
  if (parsed < spelling_.size()) {
    // No syllable goes on with this letter: keep the spelling as it was.
    spelling_.pop_back();
    // The engine has already searched the longer spelling, so it must search the restored one
    // again.
    Search();
    return false;
  }
  candidateCount_ = engine_->get_candidate_num();
  return true;
}

void PinyinComposer::Backspace() {
  if (spelling_.empty()) return;
  spelling_.pop_back();
  // A fresh search forgets choices made over letters that are gone.
  engine_->reset_search();
  Search();
}

void PinyinComposer::Clear() {
  spelling_.clear();
  Search();
}

std::wstring PinyinComposer::Candidate(std::size_t index) const {
  // The extra element stays zero, so text of the full 64 characters still ends.
  ime_pinyin::char16 buffer[kMaxCandidateChars + 1] = {};
  if (!engine_->get_candidate(index, buffer, kMaxCandidateChars)) return {};
  std::wstring text;
  for (std::size_t i = 0; i < kMaxCandidateChars && buffer[i] != 0; ++i)
    text.push_back(static_cast<wchar_t>(buffer[i]));
  return text;
}

std::vector<std::wstring> PinyinComposer::Candidates(std::size_t first, std::size_t count) const {
  std::vector<std::wstring> out;
  for (std::size_t i = first; i < candidateCount_ && out.size() < count; ++i) out.push_back(Candidate(i));
  return out;
}

// Shows the chosen characters, then the letters from the first open syllable on. With "nihao" and
// one character fixed, starts[1] is 2, so that character is followed by "hao".
std::wstring PinyinComposer::Display() const {
  if (spelling_.empty()) return {};
  const std::size_t fixed = engine_->get_fixedlen();
  std::wstring shown = Candidate(0).substr(0, fixed);
  const ime_pinyin::uint16* starts = nullptr;
  const std::size_t syllables = engine_->get_spl_start(starts);
  std::size_t open_from = 0;
  if (fixed > 0 && starts && fixed <= syllables) open_from = starts[fixed];
  for (std::size_t i = open_from; i < spelling_.size(); ++i) shown.push_back(static_cast<wchar_t>(spelling_[i]));
  return shown;
}

// Candidate 0 is the whole text with the choices so far. While fewer characters are fixed than it
// holds, letters are still open and the result is empty. The text is copied before Clear() resets
// the engine.
std::wstring PinyinComposer::Choose(std::size_t index) {
  if (index >= candidateCount_) return {};
  candidateCount_ = engine_->choose(index);
  const std::wstring whole = Candidate(0);
  if (engine_->get_fixedlen() < whole.size()) return {};
  Clear();
  return whole;
}

}  // namespace vemo::sip

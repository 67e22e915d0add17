/*
 * Holds call records in separate lists, picked by a list number that the methods check before use.
 * InsertCallRecord keeps records newest first by comparing their time strings, while
 * AddDownloadedCall appends entries with a placeholder time. Write and Read carry the lists
 * through an archive field by field, so both must use the same order.
 */
#include <telephone/call_log.h>

#include <algorithm>

void CCallLog::InsertCallRecord(CALL_RECORD record, int list) {
  if (!ValidList(list)) return;
  // Taking the minimum means resize can only shorten; a short number is never padded with null
  // characters.
  record.number.resize(std::min(record.number.size(), kCallNumberChars));
  record.time.resize(std::min(record.time.size(), kCallTimeChars));
  auto& records = lists_[list];
  // Stops at the first strictly older record: with times "3" and "1", a "2" lands between them.
  // Equal times go after those present, so Read reproduces the written order.
  auto at = std::find_if(records.begin(), records.end(), [&](const CALL_RECORD& r) { return r.time < record.time; });
  records.insert(at, std::move(record));
}

bool CCallLog::AddDownloadedCall(const std::wstring& number, int list) {
  if (!ValidList(list) || number.empty()) return false;
  if (!std::all_of(number.begin(), number.end(), [](wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'-'; }))
    return false;
  lists_[list].push_back(CALL_RECORD{number.substr(0, kCallNumberChars), L"0000 00-00-00", 0});
  return true;
}

const CALL_RECORD* CCallLog::GetCallEntry(int i, int list) const {
  if (!ValidList(list) || i < 0 || i >= static_cast<int>(lists_[list].size())) return nullptr;
  return &lists_[list][i];
}

int CCallLog::GetCallCount(int list) const { return ValidList(list) ? static_cast<int>(lists_[list].size()) : 0; }

int CCallLog::GetCallListTotal(int list) const {
  if (!ValidList(list)) return 0;
  int total = 0;
  for (const auto& r : lists_[list]) total += r.value;
  return total;
}

void CCallLog::ClearCallList(int list) {
  if (ValidList(list)) lists_[list].clear();
}

int CCallLog::DeleteCallEntry(int i, int list) {
  // The lookup doubles as the range check for both list and index.
  if (!GetCallEntry(i, list)) return 0;
  lists_[list].erase(lists_[list].begin() + i);
  return 1;
}

void CCallLog::Write(vemo::ArchiveWriter& out) const {
  for (const auto& records : lists_) {
    out.WriteLong(static_cast<std::int32_t>(records.size()));
    for (const auto& r : records) {
      out.WriteString(r.number);
      out.WriteString(r.time);
      out.WriteLong(r.value);
    }
  }
}

void CCallLog::Read(vemo::ArchiveReader& in) {
  for (auto& records : lists_) records.clear();
  for (int list = 0; list < 3; ++list) {
    std::int32_t count = 0;
    if (!in.ReadLong(count)) return;
    for (std::int32_t i = 0; i < count; ++i) {
      CALL_RECORD r;
      // A failed read ends loading, but records inserted earlier stay.
      if (!in.ReadString(r.number) || !in.ReadString(r.time) || !in.ReadLong(r.value)) return;
      InsertCallRecord(std::move(r), list);
    }
  }
}

void CCallLog::SetCallValue(int i, int list, std::int32_t value) {
  if (!ValidList(list) || i < 0 || i >= static_cast<int>(lists_[list].size())) return;
  lists_[list][static_cast<std::size_t>(i)].value = value;
}

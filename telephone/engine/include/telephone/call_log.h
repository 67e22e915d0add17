// The three call lists (missed, received, dialled) and their file callrec.dat.
// Not locked: CBtPhone holds its lock around every use.
#pragma once

#include <telephone/phone_types.h>

#include <base/archive.h>

#include <array>
#include <vector>

class CCallLog {
 public:
  // Newest first: before the first record whose time text compares lower.
  void InsertCallRecord(CALL_RECORD record, int list);
  // Appended as downloaded; false when the number has other characters than digits and '-'.
  bool AddDownloadedCall(const std::wstring& number, int list);
  const CALL_RECORD* GetCallEntry(int i, int list) const;
  int GetCallCount(int list) const;
  int GetCallListTotal(int list) const;
  void ClearCallList(int list);
  int DeleteCallEntry(int i, int list);
  // A missed call looked at counts 0.
  void SetCallValue(int i, int list, std::int32_t value);

  void Write(vemo::ArchiveWriter& out) const;
  // Empties the lists, then reads them.
  void Read(vemo::ArchiveReader& in);

 private:
  static bool ValidList(int list) { return list >= 0 && list < 3; }
  std::array<std::vector<CALL_RECORD>, 3> lists_;
};

// The engine's file readers: paired.dat, contact.dat, a phone's contact file and callrec.dat.
#include <telephone/bt_link.h>
#include <telephone/call_log.h>
#include <telephone/contact_list.h>

#include "fuzz_host.h"

#include <cstddef>
#include <cstdint>

// Runs one input through four parsers in turn: the paired table, the local contacts, a phone's
// contacts and the call log. Each block builds its own object and its own reader, so every parser
// starts at the first byte whatever the one before consumed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so the scratch folder is created on the first call and kept for later inputs.
  static FuzzHost host;
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
  {
    CBtLink link(host);
    vemo::ArchiveReader in(bytes);
    link.ReadPairedList(in);
    link.CountPairedDevices();
  }
  {
    CContactList list(1);
    vemo::ArchiveReader in(bytes);
    list.ReadLocal(in);
    list.SearchContacts(L"a");
  }
  {
    CContactList list(0);
    vemo::ArchiveReader in(bytes);
    std::int64_t time = 0;
    list.ReadPhone(in, time);
  }
  {
    CCallLog log;
    vemo::ArchiveReader in(bytes);
    log.Read(in);
  }
  return 0;
}

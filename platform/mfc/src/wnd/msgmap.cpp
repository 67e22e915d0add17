/*
 * Looks up handlers in a chain of message maps. Each map's own entries are tried before its base's
 * and the first match wins, so a derived class's entry hides the inherited one.
 */
#include "mfc/msgmap.h"

const MessageEntry* CMessageMap::FindMessage(UINT message) const {
  for (const CMessageMap* map = this; map; map = map->base_) {
    for (const MessageEntry& entry : map->entries_) {
      switch (entry.kind) {
        case MessageEntry::Kind::kMessage:
          if (message >= entry.first && message <= entry.last) return &entry;
          break;
        case MessageEntry::Kind::kRegistered:
          // A registered number of 0 means registration failed: it never matches.
          if (entry.registered && *entry.registered != 0 && *entry.registered == message) return &entry;
          break;
        default: break;
      }
    }
  }
  return nullptr;
}

const MessageEntry* CMessageMap::FindCommand(MessageEntry::Kind kind, UINT id, UINT code) const {
  for (const CMessageMap* map = this; map; map = map->base_) {
    for (const MessageEntry& entry : map->entries_) {
      // Ids match as an inclusive range, but the notification code must be equal: a range of 10 to
      // 19 accepts 19 and refuses 20.
      if (entry.kind == kind && entry.code == code && id >= entry.first && id <= entry.last) return &entry;
    }
  }
  return nullptr;
}

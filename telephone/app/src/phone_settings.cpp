/*
 * Turns the settings record into a byte stream and back, and loads or saves that stream through a
 * virtual path. The stream carries no field names, so the reader and the writer must keep the same
 * order of fields and types.
 */
#include "phone_settings.h"

#include <base/archive.h>
#include <base/atomic_file.h>
#include <base/file.h>
#include <base/vpath.h>

#include <fstream>
#include <iterator>

void ReadPhoneSettings(std::span<const std::byte> bytes, PHONE_SETTINGS& settings) {
  vemo::ArchiveReader reader(bytes);
  std::int32_t value = 0;
  std::wstring text;
  if (!reader.ReadLong(value)) return;
  // The count is one past the last scheme, so a stored 5 falls back to 0.
  settings.colourScheme = value >= 0 && value < kColourSchemeCount ? value : 0;
  if (!reader.ReadLong(value)) return;
  settings.wallpaper = value;
  if (!reader.ReadString(text)) return;
  settings.ringTone = text;
  if (!reader.ReadString(text)) return;
  settings.smsTone = text;
  if (!reader.ReadLong(value)) return;
  settings.silent = value;
  if (!reader.ReadLong(value)) return;
  settings.keyTones = 0;  // read, but every start begins without key tones
}

std::vector<std::byte> WritePhoneSettings(const PHONE_SETTINGS& settings) {
  vemo::ArchiveWriter writer;
  writer.WriteLong(settings.colourScheme);
  writer.WriteLong(settings.wallpaper);
  writer.WriteString(settings.ringTone);
  writer.WriteString(settings.smsTone);
  writer.WriteLong(settings.silent);
  writer.WriteLong(settings.keyTones);
  return writer.Take();
}

bool LoadPhoneSettings(const std::wstring& virtualPath, PHONE_SETTINGS& settings) {
  const auto path = vemo::ResolveVirtualPath(virtualPath);
  if (!path) return false;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return false;
  // The whole file is taken in binary mode, so no byte is changed by newline translation.
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ReadPhoneSettings(std::as_bytes(std::span(data)), settings);
  // True means that the file was opened; with a short file, the fields not reached keep their
  // earlier values.
  return true;
}

bool SavePhoneSettings(const std::wstring& virtualPath, const PHONE_SETTINGS& settings) {
  const auto bytes = WritePhoneSettings(settings);
  return vemo::SaveVirtualFileAtomically(virtualPath, bytes);
}

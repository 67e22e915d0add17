/*
 * Makes small test clips by running gst-launch in a child process, and builds tag bytes directly
 * in memory. CopyMedia is the cached way in: under one mutex it looks up the kind and length, has
 * MakeMedia produce the file on a miss, then copies the kept file to the caller's path. MakeMedia
 * turns the request into arguments with Pipeline and hands them to RunProgram. The byte builders
 * Id3v1Block and AsfHeader share nothing with the cache and start no program.
 */
#include "media_maker.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>

namespace vemo::test {

namespace {

// Builds the description as one string and splits it at spaces into arguments, so the output path
// must contain no space.
std::vector<std::string> Pipeline(MediaKind kind, const std::string& out, double seconds) {
  // Buffers of 1024 samples at 44.1 kHz; 30 pictures a second.
  const std::string audioBuffers = std::to_string(static_cast<int>(seconds * 44100 / 1024) + 1);
  // The added one makes up for truncation: half a second gives 21.5 audio buffers, cut to 21 and
  // raised to 22, and 16 frames. Even zero seconds leaves one of each.
  const std::string frames = std::to_string(static_cast<int>(seconds * 30) + 1);
  const std::string audio = "audiotestsrc num-buffers=" + audioBuffers + " samplesperbuffer=1024 ! audioconvert";
  const std::string video =
      "videotestsrc num-buffers=" + frames + " ! video/x-raw,width=320,height=240,framerate=30/1 ! videoconvert";
  std::string description;
  switch (kind) {
    case MediaKind::Mp3: description = audio + " ! lamemp3enc ! xingmux ! filesink location=" + out; break;
    case MediaKind::Wma:
      description = audio +
                    " ! avenc_wmav2 ! taginject tags=\"title=\\\"Wma\x01Title\\\",artist=\\\"Wma\x01Artist\\\"\" ! "
                    "asfmux preroll=0 ! filesink location=" +
                    out;
      break;
    case MediaKind::Mp4:
      // The muxer is named first so that both the picture and the sound branch can link to it as
      // "m.".
      description = "mp4mux name=m ! filesink location=" + out + " " + video +
                    " ! x264enc speed-preset=ultrafast tune=zerolatency ! m. " + audio + " ! lamemp3enc ! m.";
      break;
    case MediaKind::Wmv:
      description = "asfmux name=m preroll=0 ! filesink location=" + out + " " + video + " ! avenc_wmv2 ! m. " + audio +
                    " ! avenc_wmav2 ! m.";
      break;
    case MediaKind::Latin1Mp3:
      description = audio +
                    " ! lamemp3enc ! taginject tags=\"title=\\\"Caf\u00E9\\\",artist=\\\"Zo\u00EB\\\"\" ! "
                    "id3mux write-v1=true write-v2=false ! filesink location=" +
                    out;
      break;
    case MediaKind::VideoOnly:
      description = "videotestsrc pattern=solid-color foreground-color=0xff2060c0 num-buffers=" + frames +
                    " ! video/x-raw,width=640,height=480,framerate=30/1 ! videoconvert ! x264enc "
                    "speed-preset=ultrafast tune=zerolatency ! mp4mux ! filesink location=" +
                    out;
      break;
  }
  // One argument per word; gst-launch escapes the spaces inside a word (\x01 marks them here).
  std::vector<std::string> args = {GST_LAUNCH, "-q"};
  // A run of spaces yields empty words, which are dropped. The last word ends at the string's end,
  // which puts start past it and stops the loop.
  std::size_t start = 0;
  while (start < description.size()) {
    std::size_t end = description.find(' ', start);
    if (end == std::string::npos) end = description.size();
    std::string word = description.substr(start, end - start);
    // Markers become spaces only after the split, so "Wma\x01Title" stays within one argument.
    for (char& c : word) {
      if (c == '\x01') c = ' ';
    }
    if (!word.empty()) args.push_back(word);
    start = end + 1;
  }
  return args;
}

// Runs args[0] with no shell and no PATH search, so it must be a path, and quotes in the arguments
// reach the program as they are. True only for exit status 0.
bool RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return false;
  // _exit skips static destructors. A plain exit in the child would run ~MediaCache and delete the
  // folder the parent still uses.
  if (child == 0) {
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait, so it is tried again.
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The mutex guards both folder and made. The folder stays empty until the first CopyMedia creates
// it.
struct MediaCache {
  std::mutex mutex;
  std::filesystem::path folder;
  std::map<std::string, std::filesystem::path> made;
  ~MediaCache() {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
};

// Built at first use and destroyed at normal program exit, which is when the folder goes.
MediaCache& Cache() {
  static MediaCache cache;
  return cache;
}

}  // namespace

bool MakeMedia(MediaKind kind, const std::filesystem::path& path, double seconds) {
  std::error_code ignored;
  // Removes a leftover first, so that an earlier run's file cannot pass for this one's output.
  std::filesystem::remove(path, ignored);
  return RunProgram(Pipeline(kind, path.string(), seconds)) && std::filesystem::file_size(path, ignored) > 0;
}

// Holds the lock while the file is being made, so two threads asking for the same clip do not make
// it twice.
bool CopyMedia(MediaKind kind, const std::filesystem::path& path, double seconds) {
  MediaCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  if (cache.folder.empty()) {
    const std::string base = (std::filesystem::temp_directory_path() / "vemo-media-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs a writable, terminated
    // copy.
    std::vector<char> name(base.begin(), base.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) return false;
    cache.folder = name.data();
  }
  // Indexed by the numeric value of MediaKind: a new or moved kind needs the same change here.
  static const char* const kExtensions[] = {".mp3", ".wma", ".mp4", ".wmv", ".mp4", ".mp3"};
  // Wma at 0.5 s gives the key "1-500" and the file "1-500.wma". Lengths that agree to the
  // millisecond share one file.
  const std::string key =
      std::to_string(static_cast<int>(kind)) + "-" + std::to_string(static_cast<int>(seconds * 1000));
  auto it = cache.made.find(key);
  if (it == cache.made.end()) {
    const std::filesystem::path made = cache.folder / (key + kExtensions[static_cast<int>(kind)]);
    // A failure is not stored, so the next request tries again.
    if (!MakeMedia(kind, made, seconds)) return false;
    it = cache.made.emplace(key, made).first;
  }
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::filesystem::copy_file(it->second, path, std::filesystem::copy_options::overwrite_existing, error);
  return !error;
}

std::vector<std::uint8_t> Id3v1Block(const std::string& title, const std::string& artist, char pad) {
  std::vector<std::uint8_t> block(128, 0);
  block[0] = 'T';
  block[1] = 'A';
  block[2] = 'G';
  // Text over 30 bytes is cut and leaves no terminator in the field. The size counts, not a NUL,
  // so embedded NULs are kept.
  auto field = [&](std::size_t at, const std::string& text) {
    for (std::size_t i = 0; i < 30; ++i) block[at + i] = static_cast<std::uint8_t>(i < text.size() ? text[i] : pad);
  };
  field(3, title);
  field(33, artist);
  block[127] = 255;  // genre: none
  return block;
}

namespace {

// Appends the low bytes first: 0x0102 in two bytes becomes 02 01.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

const std::uint8_t kHeaderId[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                    0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const std::uint8_t kDescriptionId[16] = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                         0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

}  // namespace

std::vector<std::uint8_t> AsfHeader(const std::u16string& title, const std::u16string& author) {
  std::vector<std::uint8_t> description;
  auto utf16 = [](const std::u16string& text) {
    std::vector<std::uint8_t> bytes;
    for (char16_t unit : text) Put(bytes, unit, 2);
    // The terminator counts in the stored length: "Title" takes 12 bytes.
    Put(bytes, 0, 2);
    return bytes;
  };
  const auto titleBytes = utf16(title);
  const auto authorBytes = utf16(author);
  Put(description, titleBytes.size(), 2);
  Put(description, authorBytes.size(), 2);
  // The three remaining strings of the description are empty.
  Put(description, 0, 2);
  Put(description, 0, 2);
  Put(description, 0, 2);
  description.insert(description.end(), titleBytes.begin(), titleBytes.end());
  description.insert(description.end(), authorBytes.begin(), authorBytes.end());

  // One unknown object first, so the walk has something to skip.
  std::vector<std::uint8_t> objects = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};  // its id
  // An object's size includes its own 24 bytes of id and size, so this one with 8 bytes of content
  // says 32.
  Put(objects, 24 + 8, 8);
  Put(objects, 0, 8);
  objects.insert(objects.end(), kDescriptionId, kDescriptionId + 16);
  Put(objects, 24 + description.size(), 8);
  objects.insert(objects.end(), description.begin(), description.end());

  std::vector<std::uint8_t> header(kHeaderId, kHeaderId + 16);
  // The 30 bytes are id 16, size 8, object count 4 and the two bytes after it. For "Title" and
  // "Author" the total is 30 + 32 + 60 = 122.
  Put(header, 30 + objects.size(), 8);
  Put(header, 2, 4);
  header.push_back(1);
  header.push_back(2);
  header.insert(header.end(), objects.begin(), objects.end());
  return header;
}

}  // namespace vemo::test

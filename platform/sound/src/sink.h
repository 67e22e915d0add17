// Where sound goes: the GStreamer sink description in VEMO_AUDIO_SINK, else the automatic sink.
#pragma once

#include <cstdlib>
#include <string>

namespace vemo::sound {

inline std::string SinkDescription() {
  const char* sink = std::getenv("VEMO_AUDIO_SINK");
  return sink && *sink ? sink : "autoaudiosink";
}

}  // namespace vemo::sound

// The printers of the print world as the proof server is started with them:
// one given as "<printer>=<profile.icc>[,<drift>]", or a list of them with
// the drift of the printers it does not name.
#pragma once

#include <filesystem>
#include <string>

namespace proofsim {

struct ServerConfig;

// Sets the printer in the current print world: it prints through the
// profile (relative names are taken in profiles) with the drift given
// (0 none, 1 several delta E, at most 5), else with its own.
bool setWorldDevice(const std::string& argument, const std::filesystem::path& profiles, std::string* error);

// Gives the printer's channel (from 1) the solid it prints where its
// profile does not cover the channel: "<printer>=<channel>,<L> <a> <b>".
bool setWorldSolid(const std::string& argument, std::string* error);

// Reads a list of lines "tone-drift <0..0.5>" (into config),
// "device <printer>=<profile.icc>[,<drift>]" and
// "solid <printer>=<channel>,<L> <a> <b>", '#' starting a comment line,
// and sets its printers in the current print world. The list must be a
// regular file of at most 1 MiB with lines of at most 4096 bytes; a device's
// profile must be an ICC profile, inside profiles when that is given. The
// first line that fails is named.
bool loadWorldDevices(const std::filesystem::path& list, const std::filesystem::path& profiles, ServerConfig& config,
                      std::string* error);

} // namespace proofsim

#pragma once

// px3 get and px3 set: one value of a work by its key in the JSON export,
// read and set as the parameter windows show and take it.

#include "model/Messages.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace px3cli {

int runGetCommand(const std::string &workPath, const std::string &key, px3::Language lang, std::ostream &out,
                  std::ostream &err);

// Applies KEY=VALUE settings in order on a copy of the work and saves it only
// when every one was stored: all or nothing.
int runSetCommand(const std::string &workPath, const std::vector<std::string> &settings, px3::Language lang,
                  std::ostream &err);

} // namespace px3cli

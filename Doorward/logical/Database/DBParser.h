#pragma once

#include "logical/Database/DBVersion.h"

#include "Viewhub/DBParser.h"

#include <string>

namespace Doorward {

// The module's reading of database files: the host's parser, logging on the module's logger.
// CheckEncrypted gives 0 for a file that opens without a key, 1 for a keyed file (the engine's
// "file is encrypted or is not a database"), -1 for any other failure.
class CDBParser : public Viewhub::CDBParser {
public:
    static std::string GetDBName(Rowvault::CSQLite3Conn& conn);
    static std::string GetDBName(const std::string& path);
    static CDBVersion GetVersion(Rowvault::CSQLite3Conn& conn);
    static CDBVersion GetVersion(const std::string& path, bool flag, const std::string& key);
    using Viewhub::CDBParser::CheckEncrypted;
};

} // namespace Doorward

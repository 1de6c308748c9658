#include "logical/Database/DBParser.h"

namespace Doorward {

namespace {

const char kLogger[] = "ACC";

} // namespace

std::string CDBParser::GetDBName(Rowvault::CSQLite3Conn& conn)
{
    return ReadUnitValue(conn, "name", kLogger);
}

std::string CDBParser::GetDBName(const std::string& path)
{
    return ReadUnitValue(path, true, std::string(), "name", kLogger);
}

CDBVersion CDBParser::GetVersion(Rowvault::CSQLite3Conn& conn)
{
    return CDBVersion(ReadUnitValue(conn, "version", kLogger));
}

CDBVersion CDBParser::GetVersion(const std::string& path, bool flag, const std::string& key)
{
    return CDBVersion(ReadUnitValue(path, flag, key, "version", kLogger));
}

} // namespace Doorward

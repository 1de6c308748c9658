#include "DBSessionUtil.h"

#include "Keel/Log.h"

namespace Doorward {
namespace DBSessionUtil {

void LogUndecodableRow(const char* table, const std::string& key)
{
    KLOG_ERROR("ACC", "AESBase64Decode error, table %s, row %s left out.", table, key.c_str());
}

} // namespace DBSessionUtil
} // namespace Doorward

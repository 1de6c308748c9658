#include "logical/Database/AdvancedConfig/CustomWiegandOutputRuleSession.h"

#include "logical/Database/AccessControllerDBConn.h"

namespace Doorward {
namespace CustomWiegandOutputRuleSession {

using Rowvault::CSQLite3Recordset;

void QueryOutputRuleByIDCustomWiegand(const CustomWiegandInfo& record, std::vector<CustomWiegandOutputRuleInfo>& rules,
                                      bool& ok)
{
    CSQLite3Recordset rs;
    ok = CAccessControllerDBConn::Instance()->Query("SELECT * FROM CustomWiegandOutputRule WHERE IDCustomWiegand = ?;",
                                                    {record.IDCustomWiegand}, rs);
    if (!ok)
        return;
    for (; !rs.IsEOF(); rs.Next()) {
        if (rs.GetInt("IDCustomWiegand") != record.IDCustomWiegand)
            continue;
        CustomWiegandOutputRuleInfo rule;
        rule.OutputType = rs.GetInt("OutputType");
        rule.BeginBit = rs.GetInt("BeginBit");
        rule.RuleLength = rs.GetInt("RuleLength");
        rule.DecimalDigits = rs.GetInt("DecimalDigits");
        rules.push_back(rule);
    }
}

bool DeleteOutputRuleByIDCustomWiegand(int id)
{
    return CAccessControllerDBConn::Instance()->Execute(
        "DELETE FROM CustomWiegandOutputRule WHERE IDCustomWiegand = ?;", {id});
}

} // namespace CustomWiegandOutputRuleSession
} // namespace Doorward

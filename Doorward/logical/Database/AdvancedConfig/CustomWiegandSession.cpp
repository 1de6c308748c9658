#include "logical/Database/AdvancedConfig/CustomWiegandSession.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/AdvancedConfig/CustomWiegandOutputRuleSession.h"

#include "Keel/StringUtil.h"

namespace Doorward {
namespace CustomWiegandSession {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

std::string JoinDevices(const std::vector<std::string>& devices)
{
    std::string text;
    for (const std::string& device : devices) {
        if (!text.empty())
            text += ';';
        text += device;
    }
    return text;
}

} // namespace

bool AddCustomWiegand()
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM CustomWiegand", rs))
        return false;
    if (!rs.IsEOF())
        return true;
    // All five or none: a half-seeded table would never be completed, since only an empty
    // table is seeded.
    std::vector<std::vector<CSQLite3Value>> rows;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        CustomWiegandInfo info;
        info.IDCustomWiegand = slot;
        rows.push_back({info.IDCustomWiegand, info.EnableCustomWiegand, info.NameCustomWiegand, info.TotalLength,
                        info.CheckType, info.OddBeginBit, info.OddLength, info.EvenBeginBit, info.EvenLength,
                        info.XorBeginBit, info.XorPerLength, info.XorTotalLength});
    }
    return Conn().ExecuteBatch(
        "INSERT INTO CustomWiegand('IDCustomWiegand','EnableCustomWiegand','NameCustomWiegand','TotalLength',"
        "'CheckType','OddBeginBit','OddLength','EvenBeginBit','EvenLength','XorBeginBit','XorPerLength',"
        "'XorTotalLength') VALUES (?, ?,?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ;",
        rows);
}

void QueryCustomWiegandByIDCustomWiegand(const int& id, CustomWiegandInfo& record, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query("SELECT * FROM CustomWiegand WHERE IDCustomWiegand = ?;", {id}, rs);
    if (!ok || rs.IsEOF())
        return;
    record.NameCustomWiegand = rs.GetString("NameCustomWiegand");
    record.IDCustomWiegand = rs.GetInt("IDCustomWiegand");
    record.EnableCustomWiegand = rs.GetInt("EnableCustomWiegand");
    record.TotalLength = rs.GetInt("TotalLength");
    record.CheckType = rs.GetInt("CheckType");
    record.OddBeginBit = rs.GetInt("OddBeginBit");
    record.OddLength = rs.GetInt("OddLength");
    record.EvenBeginBit = rs.GetInt("EvenBeginBit");
    record.EvenLength = rs.GetInt("EvenLength");
    record.XorBeginBit = rs.GetInt("XorBeginBit");
    record.XorPerLength = rs.GetInt("XorPerLength");
    record.XorTotalLength = rs.GetInt("XorTotalLength");
    Keel::StringUtil::SplitString(record.DeviceList, rs.GetString("DeviceList"), ';');

    std::vector<CustomWiegandOutputRuleInfo> rules;
    CustomWiegandOutputRuleSession::QueryOutputRuleByIDCustomWiegand(record, rules, ok);
    if (ok)
        record.OutputRules = std::move(rules);
}

void ModifyCustomWiegand(const CustomWiegandInfo& record, bool& ok)
{
    ok = false;
    if (!Conn().Begin())
        return;
    bool done = Conn().Execute(
        "UPDATE CustomWiegand SET EnableCustomWiegand = ?, NameCustomWiegand = ?, TotalLength = ?, CheckType = ?, "
        "OddBeginBit = ?, OddLength = ?, EvenBeginBit = ?, EvenLength = ?, XorBeginBit = ?, XorPerLength = ?, "
        "XorTotalLength = ?, DeviceList = ? WHERE IDCustomWiegand = ?;",
        {record.EnableCustomWiegand, record.NameCustomWiegand, record.TotalLength, record.CheckType, record.OddBeginBit,
         record.OddLength, record.EvenBeginBit, record.EvenLength, record.XorBeginBit, record.XorPerLength,
         record.XorTotalLength, JoinDevices(record.DeviceList), record.IDCustomWiegand});
    done = done && CustomWiegandOutputRuleSession::DeleteOutputRuleByIDCustomWiegand(record.IDCustomWiegand);
    if (done && !record.OutputRules.empty()) {
        std::vector<std::vector<CSQLite3Value>> rows;
        rows.reserve(record.OutputRules.size());
        for (const CustomWiegandOutputRuleInfo& rule : record.OutputRules)
            rows.push_back(
                {record.IDCustomWiegand, rule.OutputType, rule.BeginBit, rule.RuleLength, rule.DecimalDigits});
        done = Conn().ExecuteBatch("INSERT INTO CustomWiegandOutputRule('IDCustomWiegand','OutputType','BeginBit',"
                                   "'RuleLength','DecimalDigits') VALUES (?,?,?,?,?) ;",
                                   rows);
    }
    if (!done)
        Conn().Rollback();
    ok = Conn().Commit() && done;
}

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

} // namespace CustomWiegandSession
} // namespace Doorward

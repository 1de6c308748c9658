#include "Schemalift/Hooks.h"
#include "Schemalift/Testing.h"

#include <deque>
#include <mutex>
#include <optional>

namespace Schemalift {
namespace {

struct ScriptedDB {
    bool result;
    std::string error;
};

struct State {
    std::mutex mutex;
    std::optional<std::string> maintainSecret;
    std::deque<ScriptedDB> dbAnswers;
    std::deque<bool> intercomAnswers;
    std::vector<Testing::DBUpdateCall> dbCalls;
    std::vector<Testing::VideoIntercomCall> intercomCalls;
};

State& S()
{
    static State state;
    return state;
}

} // namespace

namespace Testing {

void SetMaintainDBSecret(const std::string& secret)
{
    std::lock_guard<std::mutex> lock(S().mutex);
    S().maintainSecret = secret;
}

void ClearMaintainDBSecret()
{
    std::lock_guard<std::mutex> lock(S().mutex);
    S().maintainSecret.reset();
}

void ScriptDBUpdate(bool result, const std::string& error)
{
    std::lock_guard<std::mutex> lock(S().mutex);
    S().dbAnswers.push_back(ScriptedDB{result, error});
}

void ScriptVideoIntercomUpdate(bool result)
{
    std::lock_guard<std::mutex> lock(S().mutex);
    S().intercomAnswers.push_back(result);
}

std::vector<DBUpdateCall> DBUpdateCalls()
{
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().dbCalls;
}

std::vector<VideoIntercomCall> VideoIntercomCalls()
{
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().intercomCalls;
}

void Reset()
{
    std::lock_guard<std::mutex> lock(S().mutex);
    S().maintainSecret.reset();
    S().dbAnswers.clear();
    S().intercomAnswers.clear();
    S().dbCalls.clear();
    S().intercomCalls.clear();
}

} // namespace Testing

namespace detail {

bool MaintainSecretOverride(std::string& secret)
{
    std::lock_guard<std::mutex> lock(S().mutex);
    if (!S().maintainSecret)
        return false;
    secret = *S().maintainSecret;
    return true;
}

bool TakeScriptedDBUpdate(bool& result, std::string& error)
{
    std::lock_guard<std::mutex> lock(S().mutex);
    if (S().dbAnswers.empty())
        return false;
    result = S().dbAnswers.front().result;
    error = S().dbAnswers.front().error;
    S().dbAnswers.pop_front();
    return true;
}

bool TakeScriptedVideoIntercomUpdate(bool& result)
{
    std::lock_guard<std::mutex> lock(S().mutex);
    if (S().intercomAnswers.empty())
        return false;
    result = S().intercomAnswers.front();
    S().intercomAnswers.pop_front();
    return true;
}

void RecordDBUpdate(const Testing::DBUpdateCall& call)
{
    std::lock_guard<std::mutex> lock(S().mutex);
    S().dbCalls.push_back(call);
}

void RecordVideoIntercomUpdate(const Testing::VideoIntercomCall& call)
{
    std::lock_guard<std::mutex> lock(S().mutex);
    S().intercomCalls.push_back(call);
}

} // namespace detail
} // namespace Schemalift

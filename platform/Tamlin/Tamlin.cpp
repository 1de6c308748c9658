/*
 * Answers the C device calls from state held in memory, with the list of issuers read from
 * Site::CDesk. The usual path is init, enumerate, log in with the ids and identification that the
 * enumeration reported, send configuration data on the returned handle, log out and clean up. One
 * Library behind one mutex holds the open handles, the last error, the call log and the last data
 * written. A chosen fault makes the matching call fail; the Testing functions set it and read the
 * recorded state back.
 */
#include "Tamlin/Tamlin.h"
#include "Tamlin/Testing.h"

#include "Site/Desk.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

namespace {

constexpr uint32_t kVendorId = 0x5A4E; // the issuers' USB vendor word

struct Library {
    std::mutex mutex;
    bool initialised = false;
    uint32_t lastError = TAMLIN_ERR_NONE;
    Tamlin::Testing::Fault fault = Tamlin::Testing::Fault::None;
    // Ordered, so OpenHandles lists the handles in ascending order.
    std::set<int> handles;
    std::string lastBlock;
    std::string lastStatus;
    int lastWriteHandle = -1;
    std::vector<std::string> calls;
};

Library& L()
{
    static Library* library = new Library; // outlives every static that may call in at exit
    return *library;
}

// A fixed text field up to its NUL (or its whole width).
std::string FieldText(const char* field, size_t width)
{
    // strnlen stops at the width, so a completely filled field needs no NUL: "admin" in 32 bytes
    // gives 5 characters, and 16 password bytes without a NUL give 16.
    return std::string(field, strnlen(field, width));
}

// The caller must hold the mutex. The 0 returned is the failure value of most calls; TAMLIN_Login
// returns -1 instead, because 0 lies in the handle range.
int Fail(Library& l, uint32_t code)
{
    l.lastError = code;
    return 0;
}

} // namespace

extern "C" {

int TAMLIN_Init()
{
    Library& l = L();
    std::lock_guard<std::mutex> lock(l.mutex);
    l.calls.push_back("TAMLIN_Init");
    // A refused init leaves initialised as it was; a repeated successful one keeps the open
    // handles.
    if (l.fault == Tamlin::Testing::Fault::InitRefused)
        return Fail(l, TAMLIN_ERR_REFUSED);
    l.initialised = true;
    l.lastError = TAMLIN_ERR_NONE;
    return 1;
}

int TAMLIN_EnumDevice(TAMLIN_ENUM_DEVICE_CALLBACK callback, void* user)
{
    Library& l = L();
    {
        std::lock_guard<std::mutex> lock(l.mutex);
        l.calls.push_back("TAMLIN_EnumDevice");
        if (!l.initialised)
            return Fail(l, TAMLIN_ERR_NOT_INIT);
        if (!callback)
            return Fail(l, TAMLIN_ERR_PARAMETER);
        if (l.fault == Tamlin::Testing::Fault::EnumRefused)
            return Fail(l, TAMLIN_ERR_REFUSED);
        l.lastError = TAMLIN_ERR_NONE;
    }
    // Called without the lock: the callback may call in again.
    const std::vector<Site::CDesk::UsbIssuer> issuers = Site::CDesk::Instance().UsbIssuers();
    // The vector is a local snapshot, so changes a callback makes to the desk do not disturb the
    // loop. With no issuers there is no callback and the call still succeeds.
    for (size_t i = 0; i < issuers.size(); ++i) {
        TAMLIN_DEVICE_INFO device;
        // Zeroing ends shorter texts with NULs and pads the identification in the form
        // TAMLIN_Login compares.
        std::memset(&device, 0, sizeof device);
        device.dwSize = sizeof device;
        device.dwVendorId = kVendorId;
        // Product ids are list positions counted from 1: the second issuer gets 2, and
        // TAMLIN_Login subtracts 1 to find it at index 1. If the list changes in between, an id
        // can point at another issuer, and the login then fails when the identification differs.
        device.dwProductId = static_cast<uint32_t>(i + 1);
        std::memcpy(device.szManufacturer, issuers[i].manufacturer.data(),
                    std::min(issuers[i].manufacturer.size(), sizeof device.szManufacturer));
        std::memcpy(device.szModel, issuers[i].model.data(), std::min(issuers[i].model.size(), sizeof device.szModel));
        std::memcpy(device.byIdentification, issuers[i].identification.data(),
                    std::min(issuers[i].identification.size(), sizeof device.byIdentification));
        // The record lasts for one pass of the loop, so a callback must copy what it wants to
        // keep.
        callback(&device, user);
    }
    return 1;
}

int TAMLIN_Login(TAMLIN_LOGIN_INFO* info, TAMLIN_LOGIN_RESULT* result)
{
    Library& l = L();
    std::lock_guard<std::mutex> lock(l.mutex);
    // Tested before the text fields are read, so a call with bad records is logged without a user.
    // It also precedes the initialisation test, so bad records report a parameter error even
    // before init.
    if (!info || !result || info->dwSize != sizeof(TAMLIN_LOGIN_INFO) ||
        result->dwSize != sizeof(TAMLIN_LOGIN_RESULT)) {
        l.calls.push_back("TAMLIN_Login");
        Fail(l, TAMLIN_ERR_PARAMETER);
        return -1;
    }
    const std::string user = FieldText(info->szUserName, sizeof info->szUserName);
    const std::string password = FieldText(info->szPassword, sizeof info->szPassword);
    // The password is never shown, only its length.
    l.calls.push_back("TAMLIN_Login " + user + " " + std::string(password.size(), '*'));
    if (!l.initialised) {
        Fail(l, TAMLIN_ERR_NOT_INIT);
        return -1;
    }
    if (l.fault == Tamlin::Testing::Fault::LoginRefused) {
        Fail(l, TAMLIN_ERR_REFUSED);
        return -1;
    }
    const std::vector<Site::CDesk::UsbIssuer> issuers = Site::CDesk::Instance().UsbIssuers();
    // For id 0 the unsigned subtraction wraps to 4,294,967,295; the condition below refuses that
    // id explicitly.
    const size_t index = info->dwProductId - 1;
    if (info->dwVendorId != kVendorId || info->dwProductId == 0 || index >= issuers.size()) {
        Fail(l, TAMLIN_ERR_NO_DEVICE);
        return -1;
    }
    std::string identification = issuers[index].identification;
    // Pads or cuts to the 48 bytes of the record field, as TAMLIN_EnumDevice filled it: a 10-byte
    // identification is compared with 38 zero bytes behind it.
    identification.resize(sizeof info->byIdentification, '\0');
    if (std::memcmp(identification.data(), info->byIdentification, sizeof info->byIdentification) != 0) {
        Fail(l, TAMLIN_ERR_NO_DEVICE);
        return -1;
    }
    if (user != "admin" || password != issuers[index].password) {
        Fail(l, TAMLIN_ERR_PASSWORD);
        return -1;
    }
    // Takes the lowest free number: with 1, 2 and 4 open the next is 3. With 1 to 128 all open the
    // search stops at 129 and the login is refused.
    int handle = 1;
    while (l.handles.count(handle))
        ++handle;
    if (handle > static_cast<int>(TAMLIN_MAX_HANDLE)) {
        Fail(l, TAMLIN_ERR_REFUSED);
        return -1;
    }
    l.handles.insert(handle);
    l.lastError = TAMLIN_ERR_NONE;
    return handle;
}

uint32_t TAMLIN_GetLastError()
{
    std::lock_guard<std::mutex> lock(L().mutex);
    return L().lastError;
}

// Returns string literals, so the pointer stays valid and must not be freed. Touches no shared
// state and works before init.
const char* TAMLIN_GetErrorMsg(uint32_t code)
{
    switch (code) {
    case TAMLIN_ERR_NONE:
        return "no error";
    case TAMLIN_ERR_NOT_INIT:
        return "the library is not initialised";
    case TAMLIN_ERR_NO_DEVICE:
        return "no such device";
    case TAMLIN_ERR_PASSWORD:
        return "user name or password refused";
    case TAMLIN_ERR_HANDLE:
        return "not logged in";
    case TAMLIN_ERR_WRITE:
        return "the card could not be written";
    case TAMLIN_ERR_PARAMETER:
        return "bad parameter";
    case TAMLIN_ERR_REFUSED:
        return "refused by the device";
    default:
        return "unknown error";
    }
}

int TAMLIN_SetDeviceConfig(int handle, uint32_t command, TAMLIN_CONFIG_INPUT* input, TAMLIN_CONFIG_OUTPUT* output)
{
    Library& l = L();
    std::lock_guard<std::mutex> lock(l.mutex);
    l.calls.push_back("TAMLIN_SetDeviceConfig " + std::to_string(handle) + " " + std::to_string(command));
    if (!l.initialised)
        return Fail(l, TAMLIN_ERR_NOT_INIT);
    if (!l.handles.count(handle))
        return Fail(l, TAMLIN_ERR_HANDLE);
    if (!input || !output || !input->lpInBuffer)
        return Fail(l, TAMLIN_ERR_PARAMETER);
    // Copied before the size is compared, so lpInBuffer must hold dwInBufferSize readable bytes
    // even when that size is then refused.
    const std::string data(static_cast<const char*>(input->lpInBuffer), input->dwInBufferSize);
    if (command == TAMLIN_CMD_WRITE_CARD) {
        // Recorded ahead of the checks, so it also names the handle of a refused write, while
        // lastBlock changes only on success.
        l.lastWriteHandle = handle;
        if (input->dwInBufferSize != TAMLIN_CARD_BLOCK_SIZE)
            return Fail(l, TAMLIN_ERR_PARAMETER);
        if (l.fault == Tamlin::Testing::Fault::WriteRefused)
            return Fail(l, TAMLIN_ERR_WRITE);
        l.lastBlock = data;
    } else if (command == TAMLIN_CMD_STATUS) {
        if (input->dwInBufferSize != TAMLIN_STATUS_SIZE)
            return Fail(l, TAMLIN_ERR_PARAMETER);
        l.lastStatus = data;
    } else {
        return Fail(l, TAMLIN_ERR_PARAMETER);
    }
    // Reached only on success; a failed call leaves the output as the caller passed it.
    std::memset(output, 0, sizeof *output);
    l.lastError = TAMLIN_ERR_NONE;
    return 1;
}

int TAMLIN_Logout(int handle)
{
    Library& l = L();
    std::lock_guard<std::mutex> lock(l.mutex);
    l.calls.push_back("TAMLIN_Logout " + std::to_string(handle));
    // Tested before the handle, so even a logout of an unknown handle uses the fault up. The
    // handle stays open and a second attempt can succeed.
    if (l.fault == Tamlin::Testing::Fault::LogoutRefused) {
        l.fault = Tamlin::Testing::Fault::None;
        return Fail(l, TAMLIN_ERR_REFUSED);
    }
    // erase returns 0 for a handle that is not open. That also covers a logout after
    // TAMLIN_Cleanup, which empties the set.
    if (!l.handles.erase(handle))
        return Fail(l, TAMLIN_ERR_HANDLE);
    l.lastError = TAMLIN_ERR_NONE;
    return 1;
}

int TAMLIN_Cleanup()
{
    Library& l = L();
    std::lock_guard<std::mutex> lock(l.mutex);
    l.calls.push_back("TAMLIN_Cleanup");
    if (!l.initialised)
        return Fail(l, TAMLIN_ERR_NOT_INIT);
    l.initialised = false;
    // Closes whatever is still logged in, so numbering starts at 1 again after the next init. The
    // call log and the last data written are kept.
    l.handles.clear();
    l.lastError = TAMLIN_ERR_NONE;
    return 1;
}

} // extern "C"

namespace Tamlin {
namespace Testing {

// The fault stays in force until replaced or reset, except a logout fault, which clears itself.
void SetFault(Fault fault)
{
    std::lock_guard<std::mutex> lock(L().mutex);
    L().fault = fault;
}

std::vector<std::string> Calls()
{
    std::lock_guard<std::mutex> lock(L().mutex);
    return L().calls;
}

std::string LastCardBlock()
{
    std::lock_guard<std::mutex> lock(L().mutex);
    return L().lastBlock;
}

std::string LastStatus()
{
    std::lock_guard<std::mutex> lock(L().mutex);
    return L().lastStatus;
}

int LastWriteHandle()
{
    std::lock_guard<std::mutex> lock(L().mutex);
    return L().lastWriteHandle;
}

std::vector<int> OpenHandles()
{
    std::lock_guard<std::mutex> lock(L().mutex);
    return std::vector<int>(L().handles.begin(), L().handles.end());
}

bool IsInitialised()
{
    std::lock_guard<std::mutex> lock(L().mutex);
    return L().initialised;
}

// Does not touch the issuers, which belong to Site::CDesk.
void Reset()
{
    Library& l = L();
    std::lock_guard<std::mutex> lock(l.mutex);
    l.initialised = false;
    l.lastError = TAMLIN_ERR_NONE;
    l.fault = Fault::None;
    l.handles.clear();
    l.lastBlock.clear();
    l.lastStatus.clear();
    l.lastWriteHandle = -1;
    l.calls.clear();
}

} // namespace Testing
} // namespace Tamlin

// A download's run of documents to simulated controllers on a data folder, in a process of its
// own so that a test can kill it at a chosen moment. Each document's result is waited for and
// then said: "answered DEVICE FIRST LAST" (the device took the cards numbered FIRST to LAST);
// after the last one "The download finished.", and the process waits to be killed. The devices'
// quiet spell is an hour: no state file is written before the kill, whatever the machine's load.
//
// Arguments: FOLDER DEVICES CARDS BATCH (cards per device, cards per document).
#include "Gantry/Gantry.h"
#include "Site/Site.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

struct Results {
    std::mutex mutex;
    std::condition_variable cv;
    int count = 0;
    static int CallBack(const char*, const char* xml, void* user)
    {
        if (!xml || !std::strstr(xml, "configCmd=\"7002\""))
            return 0;
        auto* self = static_cast<Results*>(user);
        std::lock_guard<std::mutex> lock(self->mutex);
        ++self->count;
        self->cv.notify_all();
        return 0;
    }
};

std::string DeviceGuid(int d)
{
    return "dev-" + std::to_string(d + 1);
}

std::string CardNo(int n)
{
    return std::to_string(10000000 + n);
}

// A full download's document: the first one empties the device's cards.
std::string Document(int batch, int first, int last)
{
    std::string auths;
    for (int n = first; n <= last; ++n)
        auths += "<auth id=\"c-" + std::to_string(n) + "\" cardNo=\"" + CardNo(n) + "\" doorRight=\"1\"/>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><table><head version=\"1.0\" charset=\"utf-8\"/>"
           "<params configCmd=\"3001\"/><data><batchIndex id=\"" +
           std::to_string(batch) + "\" userData=\"g-1\"/><sourceIndex id=\"1\"/><cardAuthorities total=\"" +
           std::to_string(last - first + 1) + "\"><addAuthorities total=\"" + std::to_string(last - first + 1) + "\">" +
           auths + "</addAuthorities></cardAuthorities></data></table>";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const std::string folder = argv[1];
    const int devices = std::atoi(argv[2]);
    const int cards = std::atoi(argv[3]);
    const int batch = std::atoi(argv[4]);
    if (devices <= 0 || cards <= 0 || batch <= 0)
        return 2;
    Site::CSite& site = Site::CSite::Instance();
    site.SetStateWriteDelayMs(3600 * 1000);
    Site::SiteLayout spec;
    for (int d = 0; d < devices; ++d)
        spec.devices.push_back(Site::MakeDevice(DeviceGuid(d), DeviceGuid(d), "AccessController"));
    site.Load(spec, folder);
    Results results;
    if (Gantry::Gantry_SetDevConfigCallBack(&Results::CallBack, &results) != 0)
        return 3;
    int sent = 0;
    for (int first = 1, index = 1; first <= cards; first += batch, ++index) {
        const int last = std::min(cards, first + batch - 1);
        const std::string doc = Document(index, first, last);
        for (int d = 0; d < devices; ++d) {
            Gantry::struGantryDevTarget target;
            std::memset(&target, 0, sizeof(target));
            const std::string guid = DeviceGuid(d);
            std::memcpy(target.szDevId, guid.data(), std::min(guid.size(), sizeof(target.szDevId)));
            if (Gantry::Gantry_SetDevConfig(target, doc.c_str()) != 0)
                return 4;
            ++sent;
            std::unique_lock<std::mutex> lock(results.mutex);
            if (!results.cv.wait_for(lock, std::chrono::seconds(60), [&] { return results.count >= sent; }))
                return 5;
            lock.unlock();
            std::printf("answered %s %s %s\n", guid.c_str(), CardNo(first).c_str(), CardNo(last).c_str());
            std::fflush(stdout);
        }
    }
    std::printf("The download finished.\n");
    std::fflush(stdout);
    for (;;)
        pause();
}

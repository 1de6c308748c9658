#pragma once

#include "logical/Database/NoticeLogSession.h"

#include <QMap>
#include <QString>

#include <string>
#include <vector>

namespace Doorward {
namespace NoticeSender {

// What one send of a notice came to.
struct Outcome {
    std::vector<std::string> succeeded; // households whose station took the notice
    std::vector<std::string> failed;    // all the others, in the order given
    NoticeInfo notice;                  // the record of the send
    bool stored = false;                // the record is in the notice log
};

// Sends the notice to the households' stations and records it in the notice log, as the
// composer and the resend of the information query do. A household the send does not report
// as reached counts as failed; the record lists the pictures and video that went out, and
// every household reached starts unread. Runs on any thread.
Outcome SendAndRecord(const QString& subject, const QString& content, int infoType, const QMap<int, QString>& pictures,
                      const QMap<int, QString>& videos, const std::vector<std::string>& receivers);

// The list form of the notice records: every ID followed by ";".
std::string JoinList(const std::vector<std::string>& ids);

} // namespace NoticeSender
} // namespace Doorward

#pragma once

#include "logical/Database/NoticeLogSession.h"

#include <QObject>
#include <QString>

#include <string>
#include <unordered_map>
#include <vector>

namespace Doorward {
namespace NoticeInfoUnion {

// The texts of a notice record, shared by the notice tab and its export.
QString InfoTypeText(int type);
QString SendStateText(int state);
// The parts of a ";"-ended list of GUIDs, the text after the final ";" left out.
std::vector<std::string> ListIds(const std::string& list);
// The full path names of the receivers the person store still has, each followed by " ;", in
// the order of the list; receivers it does not know add nothing. With a limit, the names stop
// once the text is longer, cut there and ended by an ellipsis (what one line of a list shows).
QString ReceiverNames(const std::string& receiverList, int maxChars = -1);
// The same, with the names already looked up kept in names (a receiver the store does not know
// is kept as an empty name): a list of many notices names each person once.
using ReceiverNameCache = std::unordered_map<std::string, QString>;
QString ReceiverNames(const std::string& receiverList, ReceiverNameCache& names, int maxChars = -1);

// Writes notice records to a CSV file: a header line and one line per record, in the order given.
class CNoticeCSVController : public QObject {
    Q_OBJECT

public:
    explicit CNoticeCSVController(QObject* owner);
    ~CNoticeCSVController() override;

    bool Export(const QString& path, const std::vector<NoticeInfo>& records);
    QString GetError() const { return m_strError; }

private:
    QObject* m_pOwner = nullptr;
    QString m_strError;
};

} // namespace NoticeInfoUnion
} // namespace Doorward

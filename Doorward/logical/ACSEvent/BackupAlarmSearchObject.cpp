#include "logical/ACSEvent/BackupAlarmSearchObject.h"

#include "logical/ACSEvent/AlarmManager.h"
#include "logical/ACSEvent/AlarmSearchObject.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/PostToGui.h"

#include "Keel/CSVCell.h"
#include "Keel/CodePage.h"
#include "Keel/Singleton.h"
#include "Keel/TimeUtil.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QThreadPool>

#include <charconv>
#include <memory>
#include <optional>
#include <utility>
#include <unordered_map>

namespace Doorward {

CBackupAlarmSearchObject::CBackupAlarmSearchObject(QObject* parent) : QObject(parent)
{
    // The signal itself is posted (PostToGui, queued): a direct connection.
    connect(this, &CBackupAlarmSearchObject::SignalBackupContext, this,
            &CBackupAlarmSearchObject::OnStartBackupContext);
}

CBackupAlarmSearchObject::~CBackupAlarmSearchObject()
{
    m_csvParser.CloseFile();
}

bool CBackupAlarmSearchObject::SearchAlarms(const ACCAlarmSearchParamStruct& param)
{
    m_vecAlarm.clear();
    const bool ok = Keel::CSingleton<CAlarmManager>::Instance()->QueryEvents(param, m_vecAlarm);
    CCardManager* cards = Keel::CSingleton<CCardManager>::Instance();
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    // A card swipes many times: its holder is looked up once (no value: no stored holder).
    std::unordered_map<std::string, std::optional<std::string>> holderOf;
    for (ACCAlarmInfoStruct& event : m_vecAlarm) {
        auto known = holderOf.find(event.CardNo);
        if (known == holderOf.end()) {
            std::optional<std::string> name;
            if (CRefPtr<CCard> card = cards->GetCardByCardNo(event.CardNo)) {
                if (CRefPtr<CPersonel> person = persons->GetPersonelByID(card->GetCardHolderID()))
                    name = person->GetPersonelName();
            }
            known = holderOf.emplace(event.CardNo, std::move(name)).first;
        }
        if (known->second)
            event.CardHolder = *known->second;
    }
    return ok;
}

void CBackupAlarmSearchObject::ClearAlarms()
{
    m_vecAlarm.clear();
}

bool CBackupAlarmSearchObject::StartBackup(const QString& path, bool deviceEvents)
{
    m_bStop = false;
    m_bWriteFailed = false;
    m_strFilePath = path;
    m_bBackingUp = true;
    m_nProgress = 0;
    m_nTotal = static_cast<int>(m_vecAlarm.size());
    emit SignalUpdataProgress(0, m_nTotal);
    emit SignalBackupState(true);
    if (!path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
        emit SignalShowNotice(tr("The format is not supported."));
        return false;
    }
    if (QFile::exists(path))
        QFile::remove(path);
    if (!m_csvParser.OpenFile(path, "wb+")) {
        emit SignalShowNotice(tr("Opening file failed."));
        return false;
    }
    m_vecDisplay.clear();
    m_vecDisplay.resize(m_vecAlarm.size());
    m_identifierOf.clear();
    CAlarmDisplayConverter converter(deviceEvents);
    for (size_t i = 0; i < m_vecAlarm.size(); ++i)
        converter.Convert(m_vecDisplay[i], m_vecAlarm[i]);
    // Queued even on this thread: writing starts from the event loop, once the caller has returned.
    PostToGui(
        this, [this] { emit SignalBackupContext(); }, Qt::QueuedConnection);
    return true;
}

QStringList CBackupAlarmSearchObject::HeaderRow()
{
    return {tr("Serial No."),  tr("Event Type"),      tr("Card Holder"),      tr("Card Type"),
            tr("Card No."),    tr("Event Time"),      tr("Direction"),        tr("Event Source"),
            tr("Mac Address"), tr("Swipe Card Type"), tr("Card Reader Type"), tr("Card Identifier")};
}

namespace {

// The UTF-8 bytes of text, replacing out: ASCII, nearly every cell, without Qt's conversion and
// the array it makes.
void Utf8Of(const QString& text, std::string& out)
{
    const QChar* chars = text.constData();
    const size_t size = static_cast<size_t>(text.size());
    out.resize(size);
    for (size_t i = 0; i < size; ++i) {
        const ushort unit = chars[i].unicode();
        if (unit >= 0x80) {
            out = text.toStdString();
            return;
        }
        out[i] = static_cast<char>(unit);
    }
}

// The event time's cell: the record's time carries the offset of its own instant (summer time
// included), so its wall-clock text needs no second look at the zone. A record without a time
// (an event of kind 2 carries none) leaves the cell empty rather than naming the epoch.
void TimeCell(const QDateTime& at, std::string& out)
{
    out.clear();
    if (!at.isValid())
        return;
    const Qt::TimeSpec spec = at.timeSpec();
    if (spec == Qt::OffsetFromUTC || spec == Qt::UTC)
        Keel::TimeUtil::AppendDatetimeAt(out, static_cast<time_t>(at.toSecsSinceEpoch()), at.offsetFromUtc());
    else
        out = Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(at.toSecsSinceEpoch()));
}

} // namespace

void CBackupAlarmSearchObject::AddCell(std::string_view cell, bool text)
{
    if (m_cellsInLine++)
        m_line += ',';
    Keel::CSVCell::AppendCell(m_line, cell, text);
}

void CBackupAlarmSearchObject::AddCell(const QString& field, bool text)
{
    Utf8Of(field, m_cell);
    AddCell(m_cell, text);
}

const std::string& CBackupAlarmSearchObject::IdentifierOf(const std::string& cardNo)
{
    static const std::string none;
    if (cardNo.empty())
        return none;
    auto known = m_identifierOf.find(cardNo);
    if (known == m_identifierOf.end()) {
        std::string identifier;
        if (CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo(cardNo))
            Utf8Of(QString::fromStdString(Keel::LocalToUTF8(card->GetCardIdentifier())), identifier);
        known = m_identifierOf.emplace(cardNo, std::move(identifier)).first;
    }
    return known->second;
}

void CBackupAlarmSearchObject::BuildHeaderLine()
{
    m_line.clear();
    m_cellsInLine = 0;
    for (const QString& title : HeaderRow())
        AddCell(title);
}

void CBackupAlarmSearchObject::BuildLineOf(int index)
{
    const AlarmDisplayRecord& d = m_vecDisplay[static_cast<size_t>(index)];
    m_line.clear();
    m_cellsInLine = 0;
    char number[16];
    const std::to_chars_result serial = std::to_chars(number, number + sizeof number, index + 1);
    AddCell(std::string_view(number, static_cast<size_t>(serial.ptr - number)));
    AddCell(d.strEventType);
    AddCell(d.strCardHolder);
    AddCell(d.strCardType);
    // The card number is text with one apostrophe, so a spreadsheet keeps its digits.
    AddCell(d.strCardNo, true);
    const std::string& identifier = IdentifierOf(m_cell);
    TimeCell(d.dtTime, m_cell);
    AddCell(m_cell);
    AddCell(d.strDirection);
    AddCell(d.strSource);
    AddCell(d.strMac);
    AddCell(std::string_view());
    AddCell(d.strReaderType);
    AddCell(identifier);
}

void CBackupAlarmSearchObject::OnStartBackupContext()
{
    if (m_nProgress >= m_nTotal)
        return;
    for (int i = 0; i < m_nTotal; ++i) {
        if (m_bStop)
            return;
        if (i == 0) {
            BuildHeaderLine();
            m_csvParser.AppendLine(Keel::UTF8ToLocal(m_line));
        }
        m_nProgress = i;
        BuildLineOf(i);
        m_csvParser.AppendLine(Keel::UTF8ToLocal(m_line));
        // A row that did not reach the file makes the whole backup a failure.
        if (!m_csvParser.WriteRows())
            m_bWriteFailed = true;
        emit SignalUpdataProgress(m_nProgress, m_nTotal);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    if (m_nTotal == 0) {
        m_csvParser.CloseFile();
        Finish(false);
        return;
    }
    ++m_nProgress;
    emit SignalUpdataProgress(m_nProgress, m_nTotal);
    if (m_nProgress >= m_nTotal) {
        m_csvParser.CloseFile();
        Finish(!m_bWriteFailed);
    }
}

void CBackupAlarmSearchObject::Finish(bool ok)
{
    m_bBackingUp = false;
    emit SignalBacupFinished(ok);
    emit SignalBackupState(false);
    CollectResults();
}

void CBackupAlarmSearchObject::StopBackup()
{
    m_bStop = true;
    m_nProgress = 0;
    m_nTotal = 0;
    m_csvParser.CloseFile();
    CollectResults();
    m_bBackingUp = false;
}

void CBackupAlarmSearchObject::CollectResults()
{
    std::vector<ACCAlarmInfoStruct> results;
    int total = 0, page = 0;
    Keel::CSingleton<CAlarmManager>::Instance()->GetSearchResult(results, total, page);
    // The events backed up and their display records are let go on a pool thread: freeing those
    // of a large backup held the GUI thread about as long as converting them.
    auto done = std::make_shared<std::pair<std::vector<ACCAlarmInfoStruct>, std::vector<AlarmDisplayRecord>>>(
        std::move(m_vecAlarm), std::move(m_vecDisplay));
    m_vecAlarm = std::move(results);
    m_vecDisplay.clear();
    if (!done->first.empty() || !done->second.empty())
        QThreadPool::globalInstance()->start([done = std::move(done)]() mutable { done.reset(); });
}

} // namespace Doorward

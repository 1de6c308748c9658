/*
 * Lets the user look up persons and see what their access groups open. The constructor builds the
 * widgets, attaches an empty result model to the paged table and takes one snapshot of the
 * persons. A search runs that snapshot through the four text filters, cheapest first, and hands
 * each person who passes, with the matching groups, to the code that turns them into table rows.
 * Cards, groups, doors and devices are looked up afresh during each search. The model is shared by
 * searching and resetting, and both end by telling the paged table to update.
 */
#include "ui/AccessGroup/AccessGroupAdvancedSearch.h"

#include "logical/HostPointerHolder.h"
#include "controller/AccessGroup/AccessGroupListModel.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/IntValidator.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/ValidateLineEditEx.h"
#include "TesselGUIToolkit/ItemDataRole.h"
#include "Viewhub/GroupResourceInfo.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/IGroupManager.h"
#include "Viewhub/InformationMgr.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegExp>
#include <QRegExpValidator>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <map>

namespace Doorward {

namespace {

// This is the translation context of the texts made in SetupUi and also the object name of the
// host widget. Strings passed to tr() use the class's own context, so changing this text loses the
// translations of the labels and of the two buttons.
const char kFormContext[] = "CAccessGroupAdvancedSearchWidget";

// Contains the typed text, literally and with case told apart; an empty filter takes no part.
bool Matches(const QString& filter, const QString& value)
{
    if (filter.isEmpty())
        return true;
    // exactMatch needs the pattern to cover the whole value, hence ".*" on both sides. Escaping
    // keeps typed signs literal: "1.2" finds "A1.23" but not "A1x23".
    QRegExp pattern(QStringLiteral(".*") + QRegExp::escape(filter) + QStringLiteral(".*"), Qt::CaseSensitive,
                    QRegExp::RegExp);
    return pattern.exactMatch(value);
}

// A leading decimal number after blanks; 0 when the text does not begin with one.
int LeadingNumber(const std::string& text)
{
    // Examples: " 0042A" gives 42, "A12" gives 0 because no digit follows the blanks, and an empty
    // text gives 0.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // The sum is kept wider than int so that the range check below can run before anything
    // overflows.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // A number too large for int stops at the largest int: "3000000000" returns 2147483647 and
        // so still counts as a number above 0.
        if (value > 0x7fffffff)
            return 0x7fffffff;
    }
    return int(value);
}

QStringList CardNumbersOf(const CRefPtr<CPersonel>& personel)
{
    std::vector<std::string> ids;
    personel->GetCardIDs(ids);
    QStringList numbers;
    for (const std::string& id : ids) {
        // An id for which the manager has no card is left out, so the list can be shorter than the
        // person's list of ids.
        if (CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByID(id))
            numbers << TesselGUIToolkit::ConvertToUnicode(card->GetCardNo());
    }
    return numbers;
}

} // namespace

// SetupUi has to come first, because the lines after it use the edits, labels and buttons it
// creates.
CAccessGroupAdvancedSearch::CAccessGroupAdvancedSearch(QWidget* parent) : CBaseDialogWithBottom(parent)
{
    SetupUi();
    SetTitle(tr("Advanced Search"));
    SetCloseBtnVisible(true);
    setFixedSize(800, 600);
    GetCancelBtn()->setText(tr("Close"));
    m_pEditPersonelNo->setFocus();
    // The colon is added after translation, so the translated label texts themselves carry none.
    for (QLabel* label : {m_pLablePersonelNo, m_pLablePersonelName, m_pLableCardNo, m_pLableAccessGroupName})
        label->setText(label->text() + tr(":"));
    SetConfirmBtnVisible(false);

    m_pEditPersonelNo->setValidator(new TesselGUIToolkit::CIntValidator(1, 10000, this));
    m_pEditPersonelName->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    // The validators limit what can be typed, not what is found: OnSearch treats the text as a
    // part of the value, so "12" also finds card "A123".
    m_pEditCardNo->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("^[0-9a-zA-Z]{1,20}$"), Qt::CaseSensitive), this));
    m_pEditAccessGroupName->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    connect(m_pBtnSearch, &QAbstractButton::clicked, this, &CAccessGroupAdvancedSearch::OnSearch);
    connect(m_pBtnReset, &QAbstractButton::clicked, this, &CAccessGroupAdvancedSearch::OnReset);

    // Needs the table from SetupUi, and must run before a search or reset can touch the model.
    InitSearchResultModel();
    // The persons are read once for the life of the dialog. Someone added while it is open appears
    // only in a newly created dialog.
    Keel::CSingleton<CPersonelManager>::Instance()->GetAllPersonels(m_vecPersonel);
}

// Defined here because the header only forward declares CPersonel, while destroying the vector of
// CRefPtr<CPersonel> belongs where the full type is known.
CAccessGroupAdvancedSearch::~CAccessGroupAdvancedSearch() = default;

void CAccessGroupAdvancedSearch::SetupUi()
{
    QWidget* host = GetSetUpUiWidget();
    host->setObjectName(QString::fromLatin1(kFormContext));
    auto* column = new QVBoxLayout(host);
    auto* top = new QHBoxLayout;
    column->addLayout(top);
    // Two rows of two fields: in one row the four fields and their labels do not fit 800 pixels.
    auto* fields = new QGridLayout;
    top->addLayout(fields);
    // Counts the fields placed so far, so the order of the calls to pair decides the position of
    // each field.
    int place = 0;
    // Names and places one label with its edit and returns the label, which the constructor needs
    // later to add the colon.
    const auto pair = [&](const char* labelName, const char* text, QLineEdit* e, const char* editName) {
        auto* l = new QLabel(QCoreApplication::translate(kFormContext, text), host);
        l->setObjectName(QString::fromLatin1(labelName));
        l->setMinimumHeight(23);
        e->setObjectName(QString::fromLatin1(editName));
        e->setMinimumSize(150, 23);
        // Two fields share a row and each takes two columns. The third field has place 2: row 1,
        // label in column 0, edit in column 1. The fourth has place 3: row 1, columns 2 and 3.
        fields->addWidget(l, place / 2, (place % 2) * 2);
        fields->addWidget(e, place / 2, (place % 2) * 2 + 1);
        ++place;
        return l;
    };
    m_pEditPersonelNo = new TesselGUIToolkit::CLineEdit(host);
    m_pLablePersonelNo = pair("m_pLablePersonelNo", "PersonelNo", m_pEditPersonelNo, "m_pEditPersonelNo");
    m_pEditPersonelName = new TesselGUIToolkit::CValidateLineEditEx(host);
    m_pLablePersonelName = pair("m_pLablePersonelName", "PersonName", m_pEditPersonelName, "m_pEditPersonelName");
    m_pEditCardNo = new TesselGUIToolkit::CLineEdit(host);
    m_pLableCardNo = pair("m_pLableCardNo", "CardNo", m_pEditCardNo, "m_pEditCardNo");
    m_pEditAccessGroupName = new TesselGUIToolkit::CValidateLineEditEx(host);
    m_pLableAccessGroupName =
        pair("m_pLableAccessGroupName", "AccessGroupName", m_pEditAccessGroupName, "m_pEditAccessGroupName");
    auto* row = new QHBoxLayout;
    top->addLayout(row);
    row->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pBtnSearch = new TesselGUIToolkit::CPushButton(host);
    m_pBtnSearch->setObjectName(QStringLiteral("m_pBtnSearch"));
    m_pBtnSearch->setText(QCoreApplication::translate(kFormContext, "Search"));
    m_pBtnSearch->setMinimumHeight(23);
    row->addWidget(m_pBtnSearch);
    m_pBtnReset = new TesselGUIToolkit::CPushButton(host);
    m_pBtnReset->setObjectName(QStringLiteral("m_pBtnReset"));
    m_pBtnReset->setText(QCoreApplication::translate(kFormContext, "Reset"));
    m_pBtnReset->setMinimumHeight(23);
    row->addWidget(m_pBtnReset);

    auto* container = new QWidget(host);
    container->setMaximumHeight(455);
    auto* inner = new QVBoxLayout(container);
    inner->setContentsMargins(0, 0, 0, 0);
    m_pSearchResultWidget = new TesselGUIToolkit::CMultiPageTableView(container);
    m_pSearchResultWidget->setObjectName(QStringLiteral("m_pSearchResultWidget"));
    inner->addWidget(m_pSearchResultWidget);
    column->addWidget(container, 1);
}

void CAccessGroupAdvancedSearch::InitSearchResultModel()
{
    // A second call keeps the existing model, so the table never ends up with a replaced one.
    if (m_pSearchResultModel)
        return;
    m_pSearchResultModel = new QStandardItemModel(0, kColumnCount, this);
    // Headers and widths are matched to columns by position, so both arrays must follow the order
    // of the Column enum.
    const char* const headers[kColumnCount] = {"Personnel No", "Personnel Name", "Card No", "Access Group Name",
                                               "Device Name",  "Door",           "Schedule"};
    const int widths[kColumnCount] = {110, 130, 110, 150, 120, 90, 60};
    for (int c = 0; c < kColumnCount; ++c) {
        m_pSearchResultModel->setHeaderData(c, Qt::Horizontal, widths[c], TesselGUIToolkit::HeaderWidthRole);
        m_pSearchResultModel->setHeaderData(c, Qt::Horizontal, tr(headers[c]));
        m_pSearchResultModel->setHeaderData(c, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter),
                                            Qt::TextAlignmentRole);
    }
    m_pSearchResultWidget->SetModel(m_pSearchResultModel);
    m_pSearchResultWidget->SetSortingEnabled(true, 0);
    m_pSearchResultWidget->GetTableView()->header()->setStretchLastSection(true);
}

void CAccessGroupAdvancedSearch::OnSearch()
{
    const QString code = m_pEditPersonelNo->text();
    const QString name = m_pEditPersonelName->text();
    const QString cardNo = m_pEditCardNo->text();
    const QString groupName = m_pEditAccessGroupName->text();
    // Old rows go before the search begins, so a search without a hit leaves an empty table rather
    // than the previous result.
    m_pSearchResultModel->removeRows(0, m_pSearchResultModel->rowCount());
    bool found = false;
    for (const CRefPtr<CPersonel>& p : m_vecPersonel) {
        if (!Matches(code, TesselGUIToolkit::ConvertToUnicode(p->GetPersonelCode())))
            continue;
        if (!Matches(name, TesselGUIToolkit::ConvertToUnicode(p->GetPersonelName())))
            continue;
        // The check for an empty field is needed here: a person without cards gives an empty list,
        // and the loop below would then reject that person even though no card number was asked
        // for.
        if (!cardNo.isEmpty()) {
            bool any = false;
            for (const QString& number : CardNumbersOf(p)) {
                // One matching card is enough. The result row still shows all the person's card
                // numbers that could be looked up, not just this one.
                if (Matches(cardNo, number)) {
                    any = true;
                    break;
                }
            }
            if (!any)
                continue;
        }
        // Rows are built from groups, so a person who belongs to none is not listed, even when all
        // four fields are empty.
        std::vector<CRefPtr<CAcessGroup>> groups;
        if (!Keel::CSingleton<CAcessGroupManager>::Instance()->GetAcessGroupsByPersonel(groups, p->GetPersonelID()))
            continue;
        // Groups whose name does not match are dropped here, so the rows of a person show the
        // matching groups and not the other ones.
        std::vector<CRefPtr<CAcessGroup>> taking;
        for (const CRefPtr<CAcessGroup>& g : groups) {
            if (Matches(groupName, TesselGUIToolkit::ConvertToUnicode(g->GetGroupName())))
                taking.push_back(g);
        }
        if (taking.empty())
            continue;
        found = true;
        AddSearchResult(p, taking);
    }
    if (!found)
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
            tr("There is no available results."), this, false, false, false);
    // Runs whether or not something was found, because the old rows were removed in both cases.
    m_pSearchResultWidget->UpdatePage();
}

// Clears the filters and the rows but keeps the loaded persons, and starts no new search. A search
// right after it therefore runs over everyone.
void CAccessGroupAdvancedSearch::OnReset()
{
    for (QLineEdit* e : {m_pEditPersonelNo, m_pEditPersonelName, m_pEditCardNo, m_pEditAccessGroupName})
        e->clear();
    m_pSearchResultModel->removeRows(0, m_pSearchResultModel->rowCount());
    m_pSearchResultWidget->UpdatePage();
}

// Appends the rows of one person. The cells that depend on the person are worked out once, before
// the loop over the groups.
void CAccessGroupAdvancedSearch::AddSearchResult(CRefPtr<CPersonel> personel, std::vector<CRefPtr<CAcessGroup>> groups)
{
    auto* hostGroups = static_cast<orvane::IGroupManager*>(CHostPointerHolder::Instance()->GetGroupManager());
    orvane::IAbstractZebDeviceManager* devices = CHostPointerHolder::Instance()->GetDeviceManager();
    const std::string code = personel->GetPersonelCode();
    const int number = LeadingNumber(code);
    // A code beginning with a number above 0 is stored as an int, so that comparing cells puts 9
    // before 10, where text would put "10" before "9". "0042" thus becomes 42, while "A7" stays
    // text.
    const QVariant codeCell = number > 0 ? QVariant(number) : QVariant(TesselGUIToolkit::ConvertToUnicode(code));
    const QString personName = TesselGUIToolkit::ConvertToUnicode(personel->GetPersonelName());
    const QString cards = CardNumbersOf(personel).join(QLatin1Char(','));
    // Gives an empty text when there is no device manager or the device is unknown.
    const auto deviceName = [&](const std::string& guid) {
        QString text;
        if (!devices)
            return text;
        if (orvane::IAbstractZebDevice* d = devices->GetDevice(guid)) {
            text = TesselGUIToolkit::ConvertToUnicode(d->GetName());
            // GetDevice hands out a device that has to be given back, so the name is copied into
            // text first.
            devices->ReleaseDevice(d);
        }
        return text;
    };
    for (const CRefPtr<CAcessGroup>& g : groups) {
        const QString name = TesselGUIToolkit::ConvertToUnicode(g->GetGroupName());
        const QString schedule = CAccessGroupListModel::GetPlanTemplateText(g->GetPlanTemplate());
        const auto append = [&](const QString& device, const QString& doors) {
            // Each row needs items of its own, because the model takes ownership of the items
            // appended to it.
            QList<QStandardItem*> cells;
            // The order of these values must follow the Column enum, as must the headers.
            const QVariant values[kColumnCount] = {codeCell, personName, cards, name, device, doors, schedule};
            for (const QVariant& v : values) {
                auto* it = new QStandardItem;
                it->setEditable(false);
                it->setData(v, Qt::DisplayRole);
                cells << it;
            }
            m_pSearchResultModel->appendRow(cells);
        };
        std::vector<AccessGroupDoorRecord> objects;
        g->GetDoors(objects);
        // Collects door names by device, so that several doors of one device share a row. The map
        // also sorts these rows by device id.
        std::map<std::string, QStringList> doorsOfDevice;
        QStringList wholeDevices;
        for (const AccessGroupDoorRecord& o : objects) {
            // Object type 1 is a single door; anything else is taken as a whole device.
            if (o.ObjectType == 1) {
                GroupResourceInfo door;
                // A door the host cannot describe gets no entry, since there is no name to show.
                if (hostGroups && hostGroups->GetGroupResourceInfo(o.DoorID, door))
                    doorsOfDevice[g->GetDoorDeviceID(o.DoorID)] << TesselGUIToolkit::ConvertToUnicode(door.strName);
            } else {
                const QString device = deviceName(o.DeviceID);
                if (!device.isEmpty())
                    wholeDevices << device;
            }
        }
        // Whole devices share one row with an empty door cell. A group with devices A and B and
        // with doors D1 and D2 on device C gives two rows: "A,B" without doors, and "C" with
        // "D1,D2".
        if (!wholeDevices.isEmpty())
            append(wholeDevices.join(QLatin1Char(',')), QString());
        for (const auto& kv : doorsOfDevice)
            append(deviceName(kv.first), kv.second.join(QLatin1Char(',')));
    }
}

} // namespace Doorward

/*
 * Draws relays as tiles and moves them between floors and pools by drag and drop. A tile starts
 * the drag in the name of its container, a CFloor or CRealys, and carries only the relay's GUID.
 * The target's Drop changes the shared relay object and shows it in a tile of its own; once the
 * drag reports a move, the source lets go through RemoveRelayByGUID, so for a moment both ends
 * show the relay. A relay pushed off a floor is handed to the source by TakeReplacedRelay before
 * that release. Containers reuse their child widgets, moving them between a shown list and a spare
 * list.
 */
#include "ui/AdvancedConfig/RelayWidgets.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "logical/AdvancedConfig/Elevator/ElevatorDeviceConfig.h"
#include "logical/AdvancedConfig/Elevator/ElevatorFloor.h"
#include "logical/AdvancedConfig/Elevator/ElevatorRelay.h"

#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>

#include <algorithm>

namespace Doorward {

namespace {

const char kPayloadFormat[] = "LadderDevice/RelayGuid";
const QColor kGrey(230, 230, 230, 255);

// Places the widgets row by row, columns to a row, each cell's box given by its column and row.
template <class W>
void PlaceRowByRow(const std::list<W*>& widgets, int columns, int stepX, int stepY, int cellWidth, int cellHeight)
{
    // With 3 columns, index 4 lands in column 1 of row 1, at x = stepX + 6 and y = stepY + 6. The
    // column count must be at least 1, as it is a divisor.
    int i = 0;
    for (W* widget : widgets) {
        widget->setGeometry(stepX * (i % columns) + 6, 6 + stepY * (i / columns), cellWidth, cellHeight);
        ++i;
    }
}

// Used before a tile joins a spare list, so that a spare holds no pointer to a relay of an earlier
// device.
void ResetAndHide(CRelayWidget* tile)
{
    tile->Reset();
    tile->hide();
}

} // namespace

// Gives an empty string outside 1 to 3, which covers class 0 of a reset tile and class -1 of the
// "Not Use" tile.
QString RelayClassImage(int relayClass)
{
    // Classes 1 and 2 show each other's file: one picture per class everywhere.
    switch (relayClass) {
    case 1:
        return QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/CallLadder.png");
    case 2:
        return QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/KeyLadder.png");
    case 3:
        return QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/AutoKeyLadder.png");
    default:
        return QString();
    }
}

// The caller owns the result; StartDrag passes it to QDrag, which takes it over.
QMimeData* MakeRelayPayload(const std::string& relayGuid)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Written as a QString, so ReadRelayPayload has to read a QString; change both together.
    stream << QString::fromStdString(relayGuid);
    auto* data = new QMimeData();
    data->setData(QString::fromLatin1(kPayloadFormat), bytes);
    return data;
}

std::string ReadRelayPayload(const QMimeData* data)
{
    if (!data || !data->hasFormat(QString::fromLatin1(kPayloadFormat)))
        return std::string();
    QByteArray bytes = data->data(QString::fromLatin1(kPayloadFormat));
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    QString guid;
    stream >> guid;
    return guid.toStdString();
}

// ---- CRelayWidget ----

bool CRelayWidget::s_bDragEnabled = true;

// m_pOwner is kept apart from parentWidget(): when CFloor adds a tile to its layout, Qt moves the
// tile under the inner widget, while the drag still has to name the container.
CRelayWidget::CRelayWidget(QWidget* parent) : QWidget(parent), m_pOwner(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_widget = new QWidget(this);
    m_widget->setObjectName(QStringLiteral("m_widget"));
    grid->addWidget(m_widget, 0, 0);
    auto* inner = new QGridLayout(m_widget);
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    // Equal expanding spacers above and below keep the text in the vertical middle.
    inner->addItem(new QSpacerItem(20, 203, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 0);
    m_RealyText = new QLabel(m_widget);
    m_RealyText->setObjectName(QStringLiteral("m_RealyText"));
    m_RealyText->setAlignment(Qt::AlignCenter);
    inner->addWidget(m_RealyText, 1, 0);
    inner->addItem(new QSpacerItem(20, 203, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    m_pClassMark = new QLabel(m_widget);
    m_pClassMark->setFixedSize(16, 4);
    m_pClassMark->setScaledContents(true);
    m_pClassMark->hide();
}

// One static switch for the tiles of all floors and pools; it is read when a drag is about to
// start.
void CRelayWidget::SetDragEnabled(bool enabled)
{
    s_bDragEnabled = enabled;
}
bool CRelayWidget::IsDragEnabled()
{
    return s_bDragEnabled;
}

// Reset has to come first: UpdateFromRelay draws a border for a free relay but does not remove one
// left by the previous relay.
void CRelayWidget::SetRelay(CElevatorRelay* relay)
{
    Reset();
    m_pRelay = relay;
    UpdateFromRelay();
    update();
}

void CRelayWidget::Reset()
{
    SetText(QString());
    SetBorder(0, kGrey);
    if (m_nClass != 0) {
        m_nClass = 0;
        m_pClassMark->setPixmap(QPixmap());
        PlaceClassMark();
    }
    m_pRelay = nullptr;
}

void CRelayWidget::UpdateFromRelay()
{
    if (!m_pRelay)
        return;
    // Index 5 on board 2 reads "2-5".
    SetText(QStringLiteral("%1-%2").arg(m_pRelay->GetBoardNo()).arg(m_pRelay->GetIndexInBoard()));
    SetRelayClass(m_pRelay->GetRelayType());
    // An empty floor GUID marks a free relay, which gets a thin border; a relay on a floor keeps
    // the width 0 set by Reset.
    if (m_pRelay->GetFloorGUID().empty())
        SetBorder(1, kGrey);
}

void CRelayWidget::SetText(const QString& text)
{
    if (text == m_strText)
        return;
    m_strText = text;
    m_RealyText->setText(text);
    update();
}

void CRelayWidget::SetRelayClass(int relayClass)
{
    if (relayClass == m_nClass)
        return;
    m_nClass = relayClass;
    const QString image = RelayClassImage(relayClass);
    m_pClassMark->setPixmap(image.isEmpty() ? QPixmap() : QPixmap(image));
    PlaceClassMark();
}

void CRelayWidget::SetShowClassMark(bool show)
{
    m_bShowClassMark = show;
    if (!show)
        m_pClassMark->hide();
    PlaceClassMark();
}

void CRelayWidget::SetBorder(int width, QColor colour)
{
    if (width == m_nBorderWidth && colour == m_borderColour)
        return;
    m_nBorderWidth = width;
    m_borderColour = colour;
    update();
}

// Sort key of the pools; a tile without a relay counts as 0.
int CRelayWidget::GetRelayNo() const
{
    return m_pRelay ? m_pRelay->GetRelayNo() : 0;
}

bool CRelayWidget::CanStartDrag() const
{
    return m_pRelay && s_bDragEnabled;
}

void CRelayWidget::PlaceClassMark()
{
    if (!m_bShowClassMark)
        return;
    // Leaves 2 pixels between mark and border. A tile 100 wide with border 1 gives x = 81, so the
    // 16 pixel mark ends at 97.
    const int x = width() - m_nBorderWidth - 18;
    const int y = m_nBorderWidth + 2;
    // A tile that has not got its size yet may be too small for the mark; resizeEvent tries again.
    if (x >= 0 && y + 4 <= height()) {
        m_pClassMark->show();
        m_pClassMark->setGeometry(x, y, 16, 4);
    }
}

void CRelayWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPos = event->pos();
    QWidget::mousePressEvent(event);
}

void CRelayWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The pointer must travel Qt's drag distance from the press point first, so a slightly shaky
    // click starts no drag.
    if ((event->buttons() & Qt::LeftButton) &&
        (event->pos() - m_pressPos).manhattanLength() >= QApplication::startDragDistance() && m_pRelay)
        StartDrag();
    QWidget::mouseMoveEvent(event);
}

void CRelayWidget::StartDrag()
{
    if (!CanStartDrag())
        return;
    // Copied before exec, which runs an event loop of its own: by the time it returns, this tile
    // may have been reset or may show another relay.
    const std::string guid = m_pRelay->GetRelayGUID();
    // The container is the drag source, because CanEnter and Drop compare the source with
    // themselves or cast it to a container type.
    auto* drag = new QDrag(m_pOwner);
    drag->setMimeData(MakeRelayPayload(guid));
    drag->setPixmap(grab());
    // By now the target's Drop has finished. Any result other than a move leaves the relay with
    // its source.
    if (drag->exec(Qt::MoveAction) == Qt::MoveAction) {
        if (auto* owner = qobject_cast<CAcceptDropsWidget*>(m_pOwner))
            owner->RemoveRelayByGUID(guid);
    }
}

void CRelayWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_nBorderWidth >= 1) {
        painter.setPen(QPen(m_borderColour, m_nBorderWidth));
        painter.setBrush(Qt::NoBrush);
        // drawRect draws its right and bottom lines one pixel beyond the rectangle's size, so
        // without the -1 they would fall outside the tile.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CRelayWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceClassMark();
}

// ---- CAcceptDropsWidget ----

CAcceptDropsWidget::CAcceptDropsWidget(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
}

void CAcceptDropsWidget::OnDragEnter(QDragEnterEvent* event)
{
    if (CanEnter(event->mimeData(), event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CAcceptDropsWidget::OnDrop(QDropEvent* event)
{
    if (Drop(event->mimeData(), event->source())) {
        // StartDrag waits for exactly this action before it removes the relay from the source,
        // whatever action was proposed.
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// ---- CFloor ----

CFloor::CFloor(QWidget* parent) : CAcceptDropsWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kGrey);
    setPalette(palette);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    grid->addWidget(widget, 0, 0);
    auto* grid2 = new QGridLayout(widget);
    grid2->setObjectName(QStringLiteral("gridLayout_2"));
    grid2->setSpacing(0);
    grid2->setContentsMargins(0, 0, 0, 0);
    m_FloorLabel = new QLabel(widget);
    m_FloorLabel->setObjectName(QStringLiteral("m_FloorLabel"));
    m_FloorLabel->setFixedHeight(25);
    m_FloorLabel->setAlignment(Qt::AlignCenter);
    grid2->addWidget(m_FloorLabel, 0, 0);
    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName(QStringLiteral("m_horizontalLayout"));
    m_horizontalLayout->setSpacing(1);
    m_horizontalLayout->setContentsMargins(0, 0, 0, 0);
    grid2->addLayout(m_horizontalLayout, 1, 0);

    m_pNotUse = new CRelayWidget(this);
    m_pNotUse->SetShowClassMark(false);
    // Class -1 sorts before the real classes. The tile has no relay, so it cannot be dragged.
    m_pNotUse->SetRelayClass(-1);
    m_pNotUse->SetText(tr("Not Use"));
    AddRelayWidget(m_pNotUse);
    // One spare for each of the three relay classes. No more are made later, so a floor shows at
    // most three relays.
    for (int i = 0; i < 3; ++i) {
        auto* tile = new CRelayWidget(this);
        ResetAndHide(tile);
        m_spares.push_back(tile);
    }
}

void CFloor::SetName(const QString& name)
{
    if (name == m_strName)
        return;
    m_strName = name;
    m_FloorLabel->setText(name);
    update();
}

// Clear must run before the pointers are set, since it sets both to null. A null floor leaves just
// the "Not Use" tile.
void CFloor::SetFloor(CElevatorFloor* floor, CElevatorDeviceConfig* device)
{
    Clear();
    m_pFloor = floor;
    m_pDevice = device;
    LoadFloorRelays();
    RebuildLayout();
    update();
}

void CFloor::Clear()
{
    for (CRelayWidget* tile : m_shown) {
        if (tile == m_pNotUse)
            continue;
        ResetAndHide(tile);
        m_spares.push_back(tile);
    }
    // The "Not Use" tile stays in the list even when relays join it, so a size of 1 means an empty
    // floor.
    m_shown.assign(1, m_pNotUse);
    SetName(QString());
    m_nHostIndex = 0;
    m_pFloor = nullptr;
    m_pDevice = nullptr;
    // A relay still waiting belongs to the old device or floor and must not be bound to the next
    // one.
    m_strWaitingRelay.clear();
}

void CFloor::LoadFloorRelays()
{
    if (!m_pFloor)
        return;
    m_nHostIndex = m_pFloor->GetFloorNo();
    SetName(TesselGUIToolkit::ConvertToUnicode(m_pFloor->GetFloorName()));
    std::vector<CElevatorRelay*> relays;
    m_pFloor->GetRelays(relays);
    for (CElevatorRelay* relay : relays) {
        CRelayWidget* tile = TakeSpareRelayWidget();
        if (!tile)
            break;
        tile->SetRelay(relay);
        m_shown.push_back(tile);
    }
}

CRelayWidget* CFloor::TakeSpareRelayWidget()
{
    if (m_spares.empty())
        return nullptr;
    CRelayWidget* tile = m_spares.back();
    m_spares.pop_back();
    tile->show();
    return tile;
}

void CFloor::RebuildLayout()
{
    // Deletes only the layout items; the tiles themselves live on in the shown or spare list.
    while (QLayoutItem* item = m_horizontalLayout->takeAt(0))
        delete item;
    m_pNotUse->setVisible(m_shown.size() == 1);
    for (CRelayWidget* tile : m_shown) {
        if (tile == m_pNotUse && m_shown.size() > 1)
            continue;
        m_horizontalLayout->addWidget(tile);
    }
}

void CFloor::AddRelayWidget(CRelayWidget* tile)
{
    m_shown.push_back(tile);
    // Keeps the tiles in class order, whatever order the relays were dropped in.
    m_shown.sort([](const CRelayWidget* a, const CRelayWidget* b) { return a->GetRelayClass() < b->GetRelayClass(); });
    RebuildLayout();
}

// The relay's link to its floor is the floor GUID, and an empty one means a free relay, so a floor
// without GUID is refused.
bool CFloor::BindRelay(CElevatorRelay* relay)
{
    if (!m_pFloor || !relay || m_pFloor->GetFloorGUID().empty())
        return false;
    relay->SetFloorGUID(m_pFloor->GetFloorGUID());
    m_pFloor->AddRelay(relay);
    CRelayWidget* tile = TakeSpareRelayWidget();
    if (!tile)
        return false;
    tile->SetRelay(relay);
    AddRelayWidget(tile);
    return true;
}

// Takes the relay off the floor and its tile, then binds the relay that waits for the vacated
// place, if there is one. The relay's own floor GUID is not set here, because after a drag it
// already names the target.
void CFloor::UnbindRelay(CElevatorRelay* relay)
{
    if (!m_pFloor || !relay)
        return;
    m_pFloor->RemoveRelay(relay->GetRelayGUID());
    RemoveRelayWidget(relay);
    if (!m_strWaitingRelay.empty()) {
        // Copied and cleared before the bind, so a later unbind does not bring the same relay
        // back.
        const std::string waiting = m_strWaitingRelay;
        m_strWaitingRelay.clear();
        if (CElevatorRelay* next = m_pDevice ? m_pDevice->GetRelayByGUID(waiting) : nullptr)
            BindRelay(next);
    }
}

void CFloor::RemoveRelayWidget(CElevatorRelay* relay)
{
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it) {
        if (*it != m_pNotUse && (*it)->GetRelay() == relay) {
            CRelayWidget* tile = *it;
            m_shown.erase(it);
            // Must follow the comparison above, because the reset clears the relay pointer by
            // which the tile is found.
            ResetAndHide(tile);
            m_spares.push_back(tile);
            break;
        }
    }
    RebuildLayout();
}

void CFloor::RemoveRelayByGUID(const std::string& relayGUID)
{
    if (m_pDevice)
        UnbindRelay(m_pDevice->GetRelayByGUID(relayGUID));
}

// Only notes the GUID: the dragged relay of the same class is still on this floor until StartDrag
// removes it, and UnbindRelay then binds the noted one.
void CFloor::TakeReplacedRelay(const std::string& relayGUID)
{
    if (!relayGUID.empty())
        m_strWaitingRelay = relayGUID;
}

bool CFloor::CanEnter(const QMimeData* data, QObject* source)
{
    return data && data->hasFormat(QString::fromLatin1(kPayloadFormat)) && source != this;
}

// Swaps relays when the floor already has one of that class. Say A is dragged from floor 1 to
// floor 2, which holds B of the same class: B is unbound, A is bound here, and floor 1 notes B.
// When the drag ends, floor 1 unbinds A and binds B.
bool CFloor::Drop(const QMimeData* data, QObject* source)
{
    if (!CanEnter(data, source) || !m_pDevice)
        return false;
    CElevatorRelay* relay = m_pDevice->GetRelayByGUID(ReadRelayPayload(data));
    if (!relay)
        return false;
    // A floor without GUID can hold no relay: refuse before its own relay is displaced.
    if (!m_pFloor || m_pFloor->GetFloorGUID().empty())
        return false;
    std::string displaced;
    if (CElevatorRelay* old = m_pFloor->GetRelayByType(relay->GetRelayType())) {
        displaced = old->GetRelayGUID();
        UnbindRelay(old);
    }
    // Set before the tile takes the relay, or the tile would draw the border of a free relay.
    relay->SetFloorGUID(m_pFloor->GetFloorGUID());
    m_pFloor->AddRelay(relay);
    if (CRelayWidget* tile = TakeSpareRelayWidget()) {
        tile->SetRelay(relay);
        AddRelayWidget(tile);
    }
    // A source floor keeps the displaced relay for later; a source pool adds it to its free relays
    // at once.
    if (!displaced.empty()) {
        if (auto* from = qobject_cast<CAcceptDropsWidget*>(source))
            from->TakeReplacedRelay(displaced);
    }
    return true;
}

// ---- CFloors ----

CFloors::CFloors(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(0);
    m_gridLayout = new QGridLayout();
    m_gridLayout->setObjectName(QStringLiteral("m_gridLayout"));
    m_gridLayout->setSpacing(6);
    grid->addLayout(m_gridLayout, 0, 0);
    setMinimumWidth(0);
}

// The order matters: ClearFloors returns the old widgets to the spares and sets the device to
// null, and EnsureSpareFloors then counts only spares against the new device's floors.
void CFloors::SetDevice(CElevatorDeviceConfig* device)
{
    ClearFloors();
    m_pDevice = device;
    EnsureSpareFloors();
    LoadFloors();
    Relayout();
    update();
}

void CFloors::ClearFloors()
{
    for (CFloor* floor : m_shown) {
        floor->Clear();
        floor->hide();
        m_spares.push_back(floor);
    }
    m_shown.clear();
    m_pDevice = nullptr;
}

void CFloors::EnsureSpareFloors()
{
    if (!m_pDevice)
        return;
    // Grows in blocks of 20 and never shrinks: with no spares, 45 floors lead to 60 widgets.
    while (m_pDevice->GetFloorCount() > static_cast<int>(m_spares.size())) {
        for (int i = 0; i < 20; ++i) {
            auto* floor = new CFloor(this);
            floor->Clear();
            floor->hide();
            m_spares.push_back(floor);
        }
    }
}

void CFloors::LoadFloors()
{
    if (!m_pDevice)
        return;
    std::vector<CElevatorFloor*> floors;
    m_pDevice->GetAllFloors(floors);
    for (CElevatorFloor* floor : floors) {
        if (m_spares.empty())
            break;
        CFloor* widget = m_spares.back();
        m_spares.pop_back();
        widget->show();
        widget->SetFloor(floor, m_pDevice);
        m_shown.push_back(widget);
    }
}

void CFloors::CalcGrid()
{
    const int available = width() - 12;
    // n cells of at least 100 pixels with gaps of 10 need 110 * n - 10, hence the + 10. Width 452
    // leaves 440, which gives 450 / 110 = 4 columns.
    m_nColumns = (available + 10) / 110;
    // Happens below a width of 112; returning here also keeps the divisions below from dividing by
    // zero.
    if (m_nColumns < 1) {
        m_nRows = 0;
        m_nColumns = 0;
        return;
    }
    // Shares the leftover pixels among the columns: for 440 and 4 columns, 10 / 4 + 100 = 102, and
    // four cells with three gaps take 438.
    m_nCellWidth = (available - m_nColumns * 110 + 10) / m_nColumns + 100;
    // Rounds up: 9 floors in 4 columns give 12 / 4 = 3 rows and a minimum height of 302.
    m_nRows = (static_cast<int>(m_shown.size()) - 1 + m_nColumns) / m_nColumns;
    if (m_nRows >= 1) {
        m_nMinHeight = m_nRows * 100 + 2;
        setMinimumHeight(m_nMinHeight);
    }
}

void CFloors::Relayout()
{
    while (QLayoutItem* item = m_gridLayout->takeAt(0))
        delete item;
    CalcGrid();
    if (m_nColumns < 1)
        return;
    // Cells are 90 high in steps of 100, so 10 pixels stay free between rows, as between columns.
    PlaceRowByRow(m_shown, m_nColumns, m_nCellWidth + 10, 100, m_nCellWidth, 90);
}

void CFloors::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

// ---- CRealys ----

CRealys::CRealys(QWidget* parent) : CAcceptDropsWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(0);
    m_gridLayout = new QGridLayout();
    m_gridLayout->setObjectName(QStringLiteral("m_gridLayout"));
    m_gridLayout->setSpacing(6);
    grid->addLayout(m_gridLayout, 0, 0);
}

// Clear comes first, because it empties the relay list and resets device and class. A null device
// leaves the pool unable to accept drops.
void CRealys::SetRelays(const std::vector<CElevatorRelay*>& relays, CElevatorDeviceConfig* device, int relayClass)
{
    Clear();
    m_relays = relays;
    m_pDevice = device;
    m_nClass = relayClass;
    EnsureSpareWidgets();
    LoadRelays();
    Relayout();
    update();
}

// Ignores zero and negative counts, since Relayout divides by the column count. The new count
// shows at the next Relayout.
void CRealys::SetColumnCount(int columns)
{
    if (columns > 0)
        m_nColumns = columns;
}

void CRealys::SetShowClassMark(bool show)
{
    // Reaches a tile when TakeSpare hands it out, so tiles already shown keep their setting.
    m_bShowClassMark = show;
}

void CRealys::Clear()
{
    for (CRelayWidget* tile : m_shown) {
        ResetAndHide(tile);
        m_spares.push_back(tile);
    }
    m_shown.clear();
    m_relays.clear();
    m_pDevice = nullptr;
    m_nClass = 0;
}

void CRealys::EnsureSpareWidgets()
{
    // The difference is the number of relays still without a tile. Blocks of 10 are added until
    // the spares cover it: 23 relays and no spares give 30 tiles.
    while (static_cast<int>(m_relays.size()) - static_cast<int>(m_shown.size()) > static_cast<int>(m_spares.size())) {
        for (int i = 0; i < 10; ++i) {
            auto* tile = new CRelayWidget(this);
            ResetAndHide(tile);
            m_spares.push_back(tile);
        }
    }
}

CRelayWidget* CRealys::TakeSpare()
{
    if (m_spares.empty())
        return nullptr;
    CRelayWidget* tile = m_spares.back();
    m_spares.pop_back();
    tile->show();
    tile->SetShowClassMark(m_bShowClassMark);
    return tile;
}

void CRealys::LoadRelays()
{
    for (CElevatorRelay* relay : m_relays) {
        CRelayWidget* tile = TakeSpare();
        if (!tile)
            break;
        tile->SetRelay(relay);
        m_shown.push_back(tile);
    }
}

// Refuses null and a relay already listed, so one relay never gets two tiles in a pool.
bool CRealys::AddRelay(CElevatorRelay* relay)
{
    if (!relay || std::find(m_relays.begin(), m_relays.end(), relay) != m_relays.end())
        return false;
    // Listed before the spares are counted, so that EnsureSpareWidgets sees one relay without a
    // tile and makes more if none is left.
    m_relays.push_back(relay);
    EnsureSpareWidgets();
    CRelayWidget* tile = TakeSpare();
    if (!tile)
        return false;
    tile->SetRelay(relay);
    m_shown.push_back(tile);
    m_shown.sort([](const CRelayWidget* a, const CRelayWidget* b) { return a->GetRelayNo() < b->GetRelayNo(); });
    Relayout();
    return true;
}

void CRealys::RemoveRelay(CElevatorRelay* relay)
{
    // Also covers null from a failed GUID lookup: it is not in the list, so nothing changes.
    auto it = std::find(m_relays.begin(), m_relays.end(), relay);
    if (it == m_relays.end())
        return;
    m_relays.erase(it);
    for (auto t = m_shown.begin(); t != m_shown.end(); ++t) {
        if ((*t)->GetRelay() == relay) {
            CRelayWidget* tile = *t;
            m_shown.erase(t);
            ResetAndHide(tile);
            m_spares.push_back(tile);
            break;
        }
    }
    Relayout();
}

void CRealys::Relayout()
{
    while (QLayoutItem* item = m_gridLayout->takeAt(0))
        delete item;
    // Rounds up: 9 tiles in 4 columns give 3 rows and a height of 3 * 86 + 6 = 264, that is tiles
    // of 80 with gaps of 6. An empty pool gives 0.
    const int rows = (static_cast<int>(m_shown.size()) - 1 + m_nColumns) / m_nColumns;
    m_nMinHeight = rows >= 1 ? rows * 86 + 6 : 0;
    setMinimumHeight(m_nMinHeight);
    // Takes one gap of 6 off for each column and one more for the edge: width 270 with 4 columns
    // gives (270 - 30) / 4 = 60.
    const int cell = (width() - (m_nColumns + 1) * 6) / m_nColumns;
    PlaceRowByRow(m_shown, m_nColumns, cell + 6, 86, cell, 80);
}

void CRealys::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

void CRealys::RemoveRelayByGUID(const std::string& relayGUID)
{
    if (m_pDevice)
        RemoveRelay(m_pDevice->GetRelayByGUID(relayGUID));
}

// Takes in the relay that a relay dragged from this pool pushed off its floor.
void CRealys::TakeReplacedRelay(const std::string& relayGUID)
{
    if (!IsValidClass() || !m_pDevice)
        return;
    CElevatorRelay* relay = m_pDevice->GetRelayByGUID(relayGUID);
    if (!relay)
        return;
    // Floor and class are set before AddRelay, because the new tile reads both from the relay to
    // draw its border and mark.
    relay->SetFloorGUID(std::string());
    relay->SetRelayType(m_nClass);
    AddRelay(relay);
}

bool CRealys::CanEnter(const QMimeData* data, QObject* source)
{
    if (!data || !data->hasFormat(QString::fromLatin1(kPayloadFormat)))
        return false;
    // Any other pool may drop here whatever the relay's class, since Drop gives the relay this
    // pool's class.
    if (qobject_cast<CRealys*>(source))
        return source != this;
    CElevatorRelay* relay = m_pDevice ? m_pDevice->GetRelayByGUID(ReadRelayPayload(data)) : nullptr;
    if (!relay)
        return false;
    if (relay->GetRelayType() == m_nClass)
        return true;
    // From a floor, a relay may return only to the pool of its own class. The signal carries that
    // class, so a listener can bring the right pool forward while the drag goes on.
    emit ChangeNotUserRelayTab(relay->GetRelayType());
    return false;
}

// A relay from another pool changes its class; one from a floor keeps its class and becomes free.
// The source removes its own tile afterwards, in StartDrag.
bool CRealys::Drop(const QMimeData* data, QObject* source)
{
    if (!data || !data->hasFormat(QString::fromLatin1(kPayloadFormat)) || !m_pDevice)
        return false;
    CElevatorRelay* relay = m_pDevice->GetRelayByGUID(ReadRelayPayload(data));
    if (!relay)
        return false;
    auto* pool = qobject_cast<CRealys*>(source);
    if (pool && pool != this) {
        if (!IsValidClass())
            return false;
        relay->SetRelayType(m_nClass);
    } else {
        if (relay->GetRelayType() != m_nClass)
            return false;
        relay->SetFloorGUID(std::string());
    }
    // False for a relay already listed here, so a tile dropped on its own pool counts as no move
    // and StartDrag does not remove it.
    return AddRelay(relay);
}

} // namespace Doorward

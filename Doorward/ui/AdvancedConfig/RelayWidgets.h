#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <list>
#include <string>
#include <vector>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMimeData;

namespace Doorward {

class CElevatorDeviceConfig;
class CElevatorFloor;
class CElevatorRelay;

// The picture of a relay class (1 key, 2 call, 3 auto-key); empty for any other class.
QString RelayClassImage(int relayClass);
// The payload of a dragged relay, and the relay GUID it carries (empty without the format).
QMimeData* MakeRelayPayload(const std::string& relayGuid);
std::string ReadRelayPayload(const QMimeData* data);

// One relay drawn as a tile: "board-index", its class mark and a grey border while unbound.
class CRelayWidget : public QWidget {
    Q_OBJECT

public:
    explicit CRelayWidget(QWidget* parent);

    static void SetDragEnabled(bool enabled);
    static bool IsDragEnabled();

    void SetRelay(CElevatorRelay* relay);
    void Reset();
    void UpdateFromRelay();
    void SetText(const QString& text);
    QString GetText() const { return m_strText; }
    void SetRelayClass(int relayClass);
    void SetShowClassMark(bool show);
    void SetBorder(int width, QColor colour);
    int GetBorderWidth() const { return m_nBorderWidth; }
    CElevatorRelay* GetRelay() const { return m_pRelay; }
    int GetRelayClass() const { return m_nClass; }
    int GetRelayNo() const;
    // Builds the drag of this tile; null when nothing may be dragged.
    bool CanStartDrag() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceClassMark();
    void StartDrag();

    QWidget* m_widget = nullptr;
    QLabel* m_RealyText = nullptr;
    QString m_strText;
    int m_nBorderWidth = 0;
    QColor m_borderColour = QColor(230, 230, 230, 255);
    bool m_bShowClassMark = true;
    QLabel* m_pClassMark = nullptr;
    int m_nClass = -1;
    CElevatorRelay* m_pRelay = nullptr;
    QWidget* m_pOwner = nullptr;
    QPoint m_pressPos;
    static bool s_bDragEnabled;
};

// A container relays are dropped on. The drop rules take the payload and the drag's source,
// so they are the same for a real drag and a test.
class CAcceptDropsWidget : public QWidget {
    Q_OBJECT

public:
    explicit CAcceptDropsWidget(QWidget* parent);

    virtual void RemoveRelayByGUID(const std::string& relayGUID) = 0;
    virtual void TakeReplacedRelay(const std::string& relayGUID) = 0;
    virtual bool CanEnter(const QMimeData* data, QObject* source) = 0;
    // True when the drop was taken (a move).
    virtual bool Drop(const QMimeData* data, QObject* source) = 0;

protected:
    virtual void OnDragEnter(QDragEnterEvent* event);
    virtual void OnDragLeave(QDragLeaveEvent*) {}
    virtual void OnDragMove(QDragMoveEvent*) {}
    virtual void OnDrop(QDropEvent* event);

    void dragEnterEvent(QDragEnterEvent* event) override { OnDragEnter(event); }
    void dragLeaveEvent(QDragLeaveEvent* event) override { OnDragLeave(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { OnDragMove(event); }
    void dropEvent(QDropEvent* event) override { OnDrop(event); }
    void paintEvent(QPaintEvent*) override {}
};

// The relays bound to one floor, at most one per class, ordered key, call, auto-key; the
// "Not Use" tile while it has none.
class CFloor : public CAcceptDropsWidget {
    Q_OBJECT

public:
    explicit CFloor(QWidget* parent);

    void SetFloor(CElevatorFloor* floor, CElevatorDeviceConfig* device);
    void Clear();
    bool BindRelay(CElevatorRelay* relay);
    void UnbindRelay(CElevatorRelay* relay);
    void AddRelayWidget(CRelayWidget* tile);
    void RemoveRelayWidget(CElevatorRelay* relay);
    CRelayWidget* TakeSpareRelayWidget();

    void RemoveRelayByGUID(const std::string& relayGUID) override;
    void TakeReplacedRelay(const std::string& relayGUID) override;
    bool CanEnter(const QMimeData* data, QObject* source) override;
    bool Drop(const QMimeData* data, QObject* source) override;

    CElevatorFloor* GetFloor() const { return m_pFloor; }
    QString GetFloorName() const { return m_strName; }
    int GetHostIndex() const { return m_nHostIndex; }
    // The shown tiles in order, the Not Use tile included.
    const std::list<CRelayWidget*>& ShownTiles() const { return m_shown; }
    CRelayWidget* NotUseTile() const { return m_pNotUse; }

private:
    void LoadFloorRelays();
    void RebuildLayout();
    void SetName(const QString& name);

    QLabel* m_FloorLabel = nullptr;
    QHBoxLayout* m_horizontalLayout = nullptr;
    int m_nHostIndex = 0;
    QString m_strName;
    std::list<CRelayWidget*> m_shown;
    CRelayWidget* m_pNotUse = nullptr;
    std::list<CRelayWidget*> m_spares;
    CElevatorFloor* m_pFloor = nullptr;
    CElevatorDeviceConfig* m_pDevice = nullptr;
    std::string m_strWaitingRelay;
};

// Every floor of a device, in a grid of cells at least 100 wide.
class CFloors : public QWidget {
    Q_OBJECT

public:
    explicit CFloors(QWidget* parent);

    void SetDevice(CElevatorDeviceConfig* device);
    void Relayout();
    int Rows() const { return m_nRows; }
    int Columns() const { return m_nColumns; }
    int CellWidth() const { return m_nCellWidth; }
    const std::list<CFloor*>& ShownFloors() const { return m_shown; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent*) override {}

private:
    void CalcGrid();
    void ClearFloors();
    void EnsureSpareFloors();
    void LoadFloors();

    QGridLayout* m_gridLayout = nullptr;
    int m_nMinHeight = 0;
    std::list<CFloor*> m_shown;
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nCellWidth = 0;
    std::list<CFloor*> m_spares;
    CElevatorDeviceConfig* m_pDevice = nullptr;
};

// The unbound relays of one class.
class CRealys : public CAcceptDropsWidget {
    Q_OBJECT

public:
    explicit CRealys(QWidget* parent);

    void SetRelays(const std::vector<CElevatorRelay*>& relays, CElevatorDeviceConfig* device, int relayClass);
    void SetColumnCount(int columns);
    void SetShowClassMark(bool show);
    bool AddRelay(CElevatorRelay* relay);
    void RemoveRelay(CElevatorRelay* relay);
    bool IsValidClass() const { return m_nClass >= 1 && m_nClass <= 3; }
    int GetRelayClass() const { return m_nClass; }
    const std::vector<CElevatorRelay*>& Relays() const { return m_relays; }
    const std::list<CRelayWidget*>& ShownTiles() const { return m_shown; }
    void Relayout();

    void RemoveRelayByGUID(const std::string& relayGUID) override;
    void TakeReplacedRelay(const std::string& relayGUID) override;
    bool CanEnter(const QMimeData* data, QObject* source) override;
    bool Drop(const QMimeData* data, QObject* source) override;

signals:
    void ChangeNotUserRelayTab(int iClass);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Clear();
    void EnsureSpareWidgets();
    void LoadRelays();
    CRelayWidget* TakeSpare();

    QGridLayout* m_gridLayout = nullptr;
    int m_nMinHeight = 0;
    std::list<CRelayWidget*> m_shown;
    std::list<CRelayWidget*> m_spares;
    std::vector<CElevatorRelay*> m_relays;
    CElevatorDeviceConfig* m_pDevice = nullptr;
    int m_nColumns = 2;
    bool m_bShowClassMark = true;
    int m_nClass = 0;
};

} // namespace Doorward

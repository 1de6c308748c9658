#pragma once

#include "logical/Orgnization/ModelFailRecordManager.h"

#include "TesselGUIToolkit/BaseDialog.h"
#include "TesselGUIToolkit/ItemDataRole.h"

#include <QModelIndex>

#include <functional>
#include <string>
#include <vector>

class QPushButton;

namespace TesselGUIToolkit {
class CMultiPageTableView;
class CTreeViewModel;
} // namespace TesselGUIToolkit

namespace Doorward {

class CAddPersonel;

// One face a device could not model, with the person it belongs to.
struct ModelFailRecordInfo {
    std::string strPersonelCode;
    std::string strPersonelID;
    std::string strPersonelName;
    std::string strReason; // UTF-8
};

// "Modeling Fail Records": fetches a device's modelling failures, shows the persons and
// reasons, opens a person to replace the face picture, and clears the device's records.
class CModelingFailRecord : public TesselGUIToolkit::CBaseDialog, public IModelFailRecordObserver {
    Q_OBJECT

public:
    // Saves a person changed in the person dialog as the page saves a modification.
    using SaveModified = std::function<bool(const std::string& personelId, CAddPersonel* dialog)>;
    CModelingFailRecord(SaveModified save, QWidget* parent = nullptr);
    ~CModelingFailRecord() override;

    void OnNotify(const IModelFailRecordObserver::Param& param) override;

    TesselGUIToolkit::CMultiPageTableView* Table() const { return m_pTableRecord; }
    TesselGUIToolkit::CTreeViewModel* Model() const { return m_pModel; }
    const std::vector<ModelFailRecordInfo>& Records() const { return m_vecRecords; }

signals:
    void SignalUpdateRecordState(IModelFailRecordObserver::Param struParam);

private slots:
    void OnClearRecords();
    void OnGetRecords();
    void OnShowDetails(QModelIndex miIndex, TesselGUIToolkit::CItemDataRole enumType);
    void OnUpdateFaceInportState(IModelFailRecordObserver::Param struParam);
    void OnSuorceRowsChanged();

private:
    void InitModel();
    void ShowRecords();
    void HandleRecord(const QModelIndex& index);
    // The online device with modelling-failure records the operator picks; empty for none.
    std::string ChooseDevice();
    void Notice(const QString& text);

    TesselGUIToolkit::CMultiPageTableView* m_pTableRecord = nullptr;
    QPushButton* m_pBtnClearRecord = nullptr;
    QPushButton* m_pBtnGetRecord = nullptr;
    TesselGUIToolkit::CTreeViewModel* m_pModel = nullptr;
    std::vector<ModelFailRecordInfo> m_vecRecords;
    SaveModified m_save;
    // Set once a get has shown its records: records that arrive later refresh the table.
    bool m_bShown = false;
};

} // namespace Doorward

Q_DECLARE_METATYPE(Doorward::IModelFailRecordObserver::Param)

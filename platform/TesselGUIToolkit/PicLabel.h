#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QString>

class QCheckBox;
class QVBoxLayout;

namespace TesselGUIToolkit {

class CLabel;
class CLineEdit;

// A picture tile: the picture with a check box in its corner and, below it, three text rows
// (name, virtual card, identity card), each a label that turns into an edit on a click while
// the tile is editable. Subclasses use the state directly.
class CPicLabel : public QFrame {
    Q_OBJECT

public:
    explicit CPicLabel(QWidget* parent = nullptr);
    ~CPicLabel() override;

    static constexpr qint64 kMaxPictureFileBytes = 204800;
    static constexpr int kMaxPictureSide = 4096;

    // The tile's number and picture file; the file is shown when it loads.
    void PutPicture(uint uLsh, const QString& path);
    // A picture file as a tile shows it: a regular file below kMaxPictureFileBytes whose
    // picture is at most kMaxPictureSide on each side; a null image otherwise.
    static QImage LoadTilePicture(const QString& path);
    void PutPicture(const QPixmap& picture);
    void SetTips(const QString& tips);
    void SetText(const QString& text);
    // The texts shown in rows that are empty.
    void SetPicLableText(const QString& name, const QString& virtualCard, const QString& identityCard);
    // The rows' current texts.
    void SetPicEditText(const QString& name, const QString& virtualCard, const QString& identityCard);
    void SetSelected(bool selected);
    void SetCheckBoxVisible(bool visible);
    bool GetCheckBoxVisible() const;
    void SetChckBoxState(bool checked);
    bool GetChckBoxState() const;
    void SetAnimationState(bool on);
    void SetPicLabelbEdit(bool edit);
    QPixmap GetPixmap() const;

    virtual bool IsSelected() const;
    virtual uint GetLsh() const;
    virtual QString GetPicPath() const;
    virtual void OnPictureLoaded(const QString& path);
    virtual void OnRowTextChanged(const QString& row, const QString& text);
    virtual void RefreshTexts();

    QString GetText() const { return m_strText; }
    QString GetTips() const { return m_strTips; }
    bool GetAnimationState() const { return m_bAnimation; }
    bool IsEditMode() const { return m_bEdit; }

signals:
    void SignalModifyPicInfo(uint uLsh, QString name, QString virtualCard, QString identityCard);
    void SignalPicCheckStateChanged();
    void SignalPicLabelClicked();

public slots:
    void OnShowNameEdit();
    void OnShowVirtualCardEdit();
    void OnShowIdentityCardEdit();
    void OnFocusOutNameEdit(QString text);
    void OnFocusOutVirtualCardEdit(QString text);
    void OnFocusOutIdentityCardEdit(QString text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // The rectangle the picture is drawn in: the tile above the text rows, inside the margins.
    QRect PictureRect() const;

    uint m_uLsh = 0;
    QString m_strPicPath;
    bool m_bSelected = false;
    bool m_bEdit = false;
    bool m_bHover = false;
    bool m_bAnimation = false;
    QCheckBox* m_pCheckBox = nullptr;
    QColor m_frameColor = QColor(Qt::darkGray);
    int m_nLeftMargin = 4;
    int m_nTopMargin = 4;
    int m_nRightMargin = 4;
    int m_nBottomMargin = 4;
    QPixmap m_pixPicture;
    QPixmap m_pixHover;    // drawn over the picture while the pointer is on the tile
    QPixmap m_pixSelected; // drawn over the picture while the tile is selected
    QPixmap m_pixCorner;
    QString m_strTips;
    QString m_strText;

    CLabel* m_pNameLabel = nullptr;
    CLineEdit* m_pNameEdit = nullptr;
    QString m_strName;
    QString m_strNameEmpty;
    CLabel* m_pVirtualCardLabel = nullptr;
    CLineEdit* m_pVirtualCardEdit = nullptr;
    QString m_strVirtualCard;
    QString m_strVirtualCardEmpty;
    CLabel* m_pIdentityCardLabel = nullptr;
    CLineEdit* m_pIdentityCardEdit = nullptr;
    QString m_strIdentityCard;
    QString m_strIdentityCardEmpty;

    QVBoxLayout* m_pLayout = nullptr;

private:
    void ShowEdit(CLabel* label, CLineEdit* edit, const QString& text);
    void FinishEdit(CLabel* label, CLineEdit* edit, QString& current, const QString& text, const QString& row);
};

} // namespace TesselGUIToolkit

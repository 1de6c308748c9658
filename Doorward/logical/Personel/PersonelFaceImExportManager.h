#pragma once

#include "logical/Auxiliary/ZipFile.h"
#include "logical/ObserverableWrap.h"
#include "logical/Personel/Personel.h"
#include "Viewhub/IBaseObserver.h"

#include "Gantry/Gantry.h"
#include "Keel/Singleton.h"

#include <QFileInfo>
#include <QList>
#include <QMetaType>
#include <QString>

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Doorward {

class CStoreTransaction;

// Watches face picture imports. Notices arrive on the notification loop's thread.
class IFaceImExportObserver : public orvane::IBaseObserver {
public:
    struct Param {
        int kind = 0;     // 0 cannot start, 1 one picture, 2 finished, 3 file list ready
        std::string name; // kind 1: the picture's base name
        int index = 0;    // kind 1: position in the file list from 1; kind 2: -1 worker, 0 end
        std::string text; // kind 0: the file error; kind 1: the picture's result (UTF-8)
    };
    virtual void OnNotify(const Param& param) = 0;

protected:
    ~IFaceImExportObserver() = default;
};

// Brings face pictures (a zip archive of JPEG files, or one JPEG file) into the person store,
// each onto the person named like the file, optionally after a device checked that it can
// model the face; and writes every stored face picture into a zip archive named after its
// person. One operation runs at a time; both block their caller.
class CPersonelFaceImExportManager : public CObserverableWrap<CPersonelFaceImExportManager, IFaceImExportObserver> {
    friend class Keel::CSingleton<CPersonelFaceImExportManager>;

public:
    static constexpr qint64 kMaxPictureBytes = 204800;
    static constexpr int kMaxPathBytes = 261;
    static constexpr qint64 kExportKBPerFace = 400;
    // Faces stored in one block: one transaction per database file, all kept or none.
    static constexpr int kFacesPerBlock = 300;
    // A block also ends at this many picture bytes, which bounds what it keeps to put back.
    static constexpr qint64 kBlockBytes = 32 * 1024 * 1024;

    CPersonelFaceImExportManager(const CPersonelFaceImExportManager&) = delete;
    CPersonelFaceImExportManager& operator=(const CPersonelFaceImExportManager&) = delete;

    bool StartImportFacePic(const std::string& path, const std::string& deviceId);
    bool StartExportFacePic(const std::string& zipPath);
    bool CancelDownload();
    void GetImportFileList(QList<QFileInfo>& files) const;
    bool IsUploadPictureValid() const;
    int GetErrorCode() const { return m_nErrorCode; }

    static std::string GetFileErrorText(int code);
    // Whether a picture of this many bytes may become a face.
    static bool IsPictureSizeAllowed(qint64 bytes) { return bytes <= kMaxPictureBytes; }
    // The checks of one picture before it is imported on its own: 0 when it may be, else the
    // file error (6 missing, 7 no JPEG picture, 11 too large). path in the 8-bit code page.
    static int CheckSinglePicture(const std::string& path);
    // The bounds of unpacking an archive of pictures: one picture per person the store may
    // hold, and of each entry one byte more than a picture may have, so a larger picture
    // still shows as too large while no more of it reaches the disk.
    static ZipExtractLimits ImportArchiveLimits();
    static std::string GetModelingResultText(int code);

    // How long a device check may stay silent before the import ends as if the device had
    // finished; a device that stops answering never holds the page for good.
    void SetDeviceSilenceLimitMs(int ms) { m_nSilenceLimitMs = ms; }
    // The free space the export sees, in bytes; null restores the real reading (for tests).
    void SetFreeSpaceSource(std::function<qint64(const QString&)> source) { m_freeSpace = std::move(source); }
    // Faces per block (for tests); 0 or less restores kFacesPerBlock.
    void SetFacesPerBlock(int faces) { m_nFacesPerBlock = faces > 0 ? faces : kFacesPerBlock; }

    int BuildFaceCheckXml(std::string& xml, bool cancel) const;
    static bool IsFilePathValid(const std::string& path);

private:
    CPersonelFaceImExportManager();
    ~CPersonelFaceImExportManager();

    void ResetState();
    void ImportFacePicThread();
    static void GANTRY_STDCALL CheckFaceCallBack(Gantry::struFaceCheckInfo* info, void* user);
    void OnFaceCheckResult(int index, int result);
    void HandleResult(int index, int result);
    // A kind-1 notice of the picture at index (from 1), its text still empty.
    IFaceImExportObserver::Param PictureNotice(int index) const;
    // Every picture of the list that got no result yet is told it was not checked.
    void ReportUnchecked();
    void PostNotify(const IFaceImExportObserver::Param& param);
    void PostError(int code);
    // A kind-1 notice of the running take, posted in order when the block ends. With a person
    // the notice says "Import success" only if the block holding the person's face commits.
    void Queue(const IFaceImExportObserver::Param& param, CRefPtr<CPersonel> person = CRefPtr<CPersonel>());
    // The store's transaction, then the face files' block, in the connection-first lock order.
    void OpenBlock();
    // Commits the open block (if any) and posts the queued notices.
    void FlushBlock();
    void FlushFullBlock();
    std::string NewTempFolder(const QString& base, bool withDot) const;

    QString m_strPath;
    int m_nErrorCode = 0;
    QList<QFileInfo> m_fileList;
    std::string m_strDeviceId;
    mutable std::mutex m_queueLock;
    std::condition_variable m_queueSignal;
    std::list<std::pair<int, int>> m_resultQueue;
    std::vector<bool> m_checked; // per picture of the list: a result arrived (worker only)
    bool m_bStop = false;
    bool m_bPictureValid = false;
    bool m_bSinglePicture = false;
    int m_nSilenceLimitMs = 60000;
    std::function<qint64(const QString&)> m_freeSpace;

    struct PendingNotice {
        IFaceImExportObserver::Param param;
        CRefPtr<CPersonel> person; // set: the face waits in the open block
    };
    int m_nFacesPerBlock = kFacesPerBlock;
    std::unique_ptr<CStoreTransaction> m_blockTx; // worker only, like the block fields below
    bool m_bBlockOpen = false;
    bool m_bFaceBlock = false; // the face files' block of the open block was begun
    int m_nBlockFaces = 0;
    qint64 m_nBlockBytes = 0;
    std::vector<PendingNotice> m_pending;
};

} // namespace Doorward

Q_DECLARE_METATYPE(Doorward::IFaceImExportObserver::Param)

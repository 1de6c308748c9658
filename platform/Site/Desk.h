#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Site {

// The operator's desk of the simulated site: what is held to the desktop readers. A reader
// library listens while it reads; what is presented while none listens is dropped, as a card
// held to a reader that is not reading is.
class CDesk {
public:
    static CDesk& Instance();

    using CardListener = std::function<void(uint32_t cardNo)>;
    // One listener at a time (the desktop card reader); an empty function stops listening.
    void SetCardListener(CardListener listener);
    // A card held to the desktop card reader; false when no reader listens.
    bool PresentCard(uint32_t cardNo);

    // A finger laid on the desktop fingerprint reader: the template text it yields and the
    // quality; an empty template is a failed reading. The listener answers whether the reader
    // took it (a collection was running).
    using FingerListener = std::function<bool(const std::string& templ, int quality)>;
    void SetFingerListener(FingerListener listener);
    // False when no reader listens or the reader was not collecting.
    bool PresentFinger(const std::string& templ, int quality);

    // An ID card held to the desktop ID-card reader: the reader's whole record as bytes (an
    // empty text: the reading timed out). The finger comparison the reader answers next.
    using IDCardListener = std::function<void(const std::string& record)>;
    void SetIDCardListener(IDCardListener listener);
    bool PresentIDCard(const std::string& record);
    void SetFingerContrast(int result, int quality);
    std::pair<int, int> FingerContrast() const;

    // The face camera: plugged or not, and the picture (encoded bytes) a capture takes.
    void SetCamera(bool plugged, const std::string& picture = std::string());
    bool IsCameraPlugged() const;
    std::string CameraPicture() const;
    // Told when the camera is plugged (true) or unplugged (false); one listener at a time.
    using CameraListener = std::function<void(bool plugged)>;
    void SetCameraListener(CameraListener listener);

    // The USB smart-card issuers plugged into the desk computer, as the USB library finds them:
    // manufacturer and model texts, 48 identification bytes and the login password each accepts.
    // The desk starts with one issuer of the model the module writes with.
    struct UsbIssuer {
        std::string manufacturer;
        std::string model;
        std::string identification;
        std::string password;
    };
    static UsbIssuer DefaultUsbIssuer();
    void SetUsbIssuers(std::vector<UsbIssuer> issuers);
    std::vector<UsbIssuer> UsbIssuers() const;

    // Back to an empty desk (tests); the default issuer stays plugged.
    void Reset();

private:
    CDesk();
    mutable std::mutex m_mutex;
    CardListener m_card;
    CameraListener m_camera;
    IDCardListener m_idCard;
    std::pair<int, int> m_contrast{1, 80};
    bool m_bCameraPlugged = false;
    std::string m_strPicture;
    FingerListener m_finger;
    std::vector<UsbIssuer> m_usbIssuers;
};

} // namespace Site

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English texts of the translation keys that the module shows in place of words; every
     other text of the module is English already and has no entry here. -->
<TS version="2.1" language="en">
<context>
    <name>collectUserAdvancedConfig</name>
    <message>
        <source>choosefunction</source>
        <translation>Choose Functions</translation>
    </message>
    <message>
        <source>AdvancedFunFirstCard</source>
        <translation>Open Door with First Card</translation>
    </message>
    <message>
        <source>AdvancedFunAntiBack</source>
        <translation>Anti-passing Back</translation>
    </message>
    <message>
        <source>AdvancedFunCrossDeviceAntiBack</source>
        <translation>Cross Device Anti-passing Back</translation>
    </message>
    <message>
        <source>AdvancedFunInterLock</source>
        <translation>Multi-door Interlocking</translation>
    </message>
    <message>
        <source>AdvancedFunAuthPwd</source>
        <translation>Card and Password</translation>
    </message>
    <message>
        <source>AdvancedFunRelay</source>
        <translation>Relay Config</translation>
    </message>
    <message>
        <source>AdvancedFunBlackList</source>
        <translation>Black List Personnel</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>SwingCardAndPasswordType</source>
        <translation>Card + PIN</translation>
    </message>
    <message>
        <source>SwingCardType</source>
        <translation>Card</translation>
    </message>
    <message>
        <source>SwingCardOrPasswordType</source>
        <translation>Card / PIN</translation>
    </message>
    <message>
        <source>FingerPrintType</source>
        <translation>Fingerprint</translation>
    </message>
    <message>
        <source>PasswordAndFingerPrintType</source>
        <translation>Finger + PIN</translation>
    </message>
    <message>
        <source>SwingCardOrFingerPrintType</source>
        <translation>Card / Finger</translation>
    </message>
    <message>
        <source>SwingCardAndFingerPrintType</source>
        <translation>Card + Finger</translation>
    </message>
    <message>
        <source>SwingCardAndPasswordAndFingerPrintType</source>
        <translation>Card + PIN + Finger</translation>
    </message>
    <message>
        <source>FaceOrFingerPrintOrSwingCardOrPwdType</source>
        <translation>Face / Finger / Card / PIN</translation>
    </message>
    <message>
        <source>FaceAndFingerPrint</source>
        <translation>Face + Finger</translation>
    </message>
    <message>
        <source>FaceAndPwd</source>
        <translation>Face + PIN</translation>
    </message>
    <message>
        <source>FaceAndSwingCard</source>
        <translation>Face + Card</translation>
    </message>
    <message>
        <source>IDAndPwd</source>
        <translation>ID + PIN</translation>
    </message>
    <message>
        <source>FingerPrintOrPwd</source>
        <translation>Finger / PIN</translation>
    </message>
    <message>
        <source>IDAndFingerPrint</source>
        <translation>ID + Finger</translation>
    </message>
    <message>
        <source>IDAndFingerPrintAndPwd</source>
        <translation>ID + Finger + PIN</translation>
    </message>
    <message>
        <source>FaceAndFingerPrintAndSwingCard</source>
        <translation>Face + Finger + Card</translation>
    </message>
    <message>
        <source>FaceAndFingerPrintAndPwd</source>
        <translation>Face + Finger + PIN</translation>
    </message>
    <message>
        <source>IDAndFace</source>
        <translation>ID + Face</translation>
    </message>
    <message>
        <source>FaceOrFaceAndSwingCard</source>
        <translation>Face / Face + Card</translation>
    </message>
    <message>
        <source>FingerPrintOrFace</source>
        <translation>Finger / Face</translation>
    </message>
    <message>
        <source>SwipecardOrFaceOrPwd</source>
        <translation>Card / Face / PIN</translation>
    </message>
    <message>
        <source>ResrvedType</source>
        <translation>Reserved</translation>
    </message>
</context>
<context>
    <name>Doorward::CRelayConfigWidget</name>
    <message>
        <source>KeyLadder</source>
        <translation>Key Ladder</translation>
    </message>
    <message>
        <source>CallLadder</source>
        <translation>Call Ladder</translation>
    </message>
    <message>
        <source>AutoKey</source>
        <translation>Auto Key</translation>
    </message>
</context>
<context>
    <name>Doorward::CBasePlaybackDisplayWnd</name>
    <message>
        <source>degreeC</source>
        <translation>℃</translation>
    </message>
    <message>
        <source>degreeF</source>
        <translation>℉</translation>
    </message>
</context>
</TS>

// The settings of the client, one line each: id, key name (the identifier is the key
// written to the file) and value type. Ids 0 to 999 live in "LastInfo.ini" (10 to 999
// per meeting), 1000 to 1999 in "UserCfg.ini", 2000 and above in "TestCfg.ini".
#pragma once

#define ZT_APP_DATA_SETTINGS(X)                                                                              \
    /* "LastInfo.ini": the list of recent meetings, then per meeting */                                      \
    X(0, meetList, Text)                                                                                     \
    X(10, meetTag, Text)                                                                                     \
    X(11, loginID, Int)                                                                                      \
    X(12, loginType, Int)                                                                                    \
    X(13, memberID, Int)                                                                                     \
    X(14, memberType, Int)                                                                                   \
    X(15, termID, Int)                                                                                       \
    X(16, meetTime, Int)                                                                                     \
    X(17, meetKey, Text)                                                                                     \
    X(18, nickName, Text)                                                                                    \
    X(19, wbId, Int)                                                                                         \
    X(20, docId, Int)                                                                                        \
    X(21, noticeIndex, Int)                                                                                  \
    X(22, imIndex, Int)                                                                                      \
    X(23, questionState, Int)                                                                                \
    X(24, pstnRecordTime, Int)                                                                               \
    X(25, pstnCLOSEPROMPTTONE, Int)                                                                          \
    X(26, imRemindIndex, Int)                                                                                \
    X(27, pubQARemindIndex, Int)                                                                             \
    X(28, myQARemindIndex, Int)                                                                              \
    X(29, quesRemindIndex, Int)                                                                              \
    /* "UserCfg.ini" */                                                                                      \
    X(1000, LastMeetID, Int)                                                                                 \
    X(1001, imSendType, Int)                                                                                 \
    X(1002, videoDevSet, Text)                                                                               \
    X(1003, pstnhostPhone, Text)                                                                             \
    X(1004, meetPstnFirst, Int)                                                                              \
    X(1005, ownPhoneNumber, Text)                                                                            \
    X(1006, otherPhoneNumber, Text)                                                                          \
    X(1007, imColor, Text)                                                                                   \
    X(1008, imSize, Int)                                                                                     \
    X(1009, lastMicChoose, Text)                                                                             \
    X(1010, lastVolChoose, Text)                                                                             \
    X(1011, showZTMTStr, Int)                                                                                \
    X(1012, helpNoLongerShows, Int)                                                                          \
    X(1013, lastSavePath, Text)                                                                              \
    X(1014, UsrID, Text)                                                                                     \
    X(1015, recordQuality, Int)                                                                              \
    X(1016, recordRegion, Int)                                                                               \
    X(1017, supperEC, Int)                                                                                   \
    X(1018, micBoostLevel, Int)                                                                              \
    X(1019, meetingmicsugg, Int)                                                                             \
    X(1020, meetingpopwebcount, Int)                                                                         \
    X(1021, Language, Text)                                                                                  \
    X(1022, LastDmpTime, Int)                                                                                \
    X(1023, loginUsers, Text)                                                                                \
    X(1024, savePswd, Int)                                                                                   \
    X(1025, autoLogin, Int)                                                                                  \
    X(1026, cfgMeetSvr, Text)                                                                                \
    X(1027, useCfgMeetSvr, Int)                                                                              \
    X(1028, cfgProxy, Text)                                                                                  \
    X(1029, netProtocol, Int)                                                                                \
    X(1030, multiCamera, Int)                                                                                \
    X(1031, pptanimas, Int)                                                                                  \
    X(1032, showVSpeedInfo, Int)                                                                             \
    X(1033, showShareInfo, Int)                                                                              \
    X(1034, videoDevSetEx, Text)                                                                             \
    X(1035, LOCKVIDEOCAPSIZE, Text)                                                                          \
    X(1036, CAPIMGSCALETYPE, Int)                                                                            \
    X(1037, OpenDualDisplay, Int)                                                                            \
    X(1038, EnableHD, Int)                                                                                   \
    X(1039, videoFPS, Int)                                                                                   \
    X(1040, micagc, Int)                                                                                     \
    X(1041, kboardMarkStatus, Int)                                                                           \
    X(1042, showMgrInSysTray, Int)                                                                           \
    X(1043, isMeetingBridge, Int)                                                                            \
    X(1044, bridgeType, Text)                                                                                \
    X(1045, lastErrAccess, Text)                                                                             \
    X(1046, ScreenEncType, Int)                                                                              \
    X(1047, VDeinterlace, Int)                                                                               \
    X(1048, VNoDenoise, Int)                                                                                 \
    /* "TestCfg.ini": switches for diagnosis and tuning */                                                   \
    X(2000, MutiMeet, Int)                                                                                   \
    X(2001, CmdTimeOut, Int)                                                                                 \
    X(2002, MaxLogSize, Int)                                                                                 \
    X(2003, noLogonOtherPC, Int)                                                                             \
    X(2004, upperLimit, Int)                                                                                 \
    X(2005, lowerLimit, Int)                                                                                 \
    X(2006, growRate, Int)                                                                                   \
    X(2007, vadMode, Text)                                                                                   \
    X(2008, agcMode, Text)                                                                                   \
    X(2009, nsMode, Text)                                                                                    \
    X(2010, ecMode, Text)                                                                                    \
    X(2011, rxAgcMode, Text)                                                                                 \
    X(2012, rxNsMode, Text)                                                                                  \
    X(2013, locAgcCfg, Text)                                                                                 \
    X(2014, rxAgcCfg, Text)                                                                                  \
    X(2015, amrwbDTX, Text)                                                                                  \
    X(2016, exclusiveMod, Int)                                                                               \
    X(2017, delayGetIFrame, Int)                                                                             \
    X(2018, logProtocol, Int)                                                                                \
    X(2019, logNetwork, Int)                                                                                 \
    X(2020, logSlicing, Int)                                                                                 \
    X(2021, logWarndispatch, Int)                                                                            \
    X(2022, logAudioEng, Text)                                                                               \
    X(2023, logVideoInfo, Int)                                                                               \
    X(2024, emf2JpgRARSize, Int)                                                                             \
    X(2025, disLanstream, Int)                                                                               \
    X(2026, fileconvertsvr, Int)                                                                             \
    X(2027, foceTCP, Int)                                                                                    \
    X(2028, VStaticDruation, Int)                                                                            \
    X(2029, lockVFPS, Int)                                                                                   \
    X(2030, lockVPRESET, Text)                                                                               \
    X(2031, lockVCRF, Int)                                                                                   \
    X(2032, lockMaxbps, Int)                                                                                 \
    X(2033, ignoreMaxbps, Int)                                                                               \
    X(2034, firstUseAudioDev, Text)                                                                          \
    X(2035, locUseEncVideo, Int)                                                                             \
    X(2036, meetInfoList, Text)                                                                              \
    X(2037, disableSIGProxy, Int)                                                                            \
    X(2038, HQDN3D, Text)                                                                                    \
    /* 1: the synthetic test camera is listed and can be opened */                                           \
    X(2039, syntheticCamera, Int)                                                                            \
    /* the code that switches the service mode on in the about box; empty: no entry */                       \
    X(2040, serviceAccessCode, Text)

// Setting ids by key name: AppData::meetKey == 17.
namespace AppData {
#define ZT_APP_DATA_ENUM(id, name, type) name = id,
enum Id : int { ZT_APP_DATA_SETTINGS(ZT_APP_DATA_ENUM) };
#undef ZT_APP_DATA_ENUM

enum class Type { Int, Text };

// The key name of the id, or nullptr for an id without a key (such an id is not used:
// reads give the default, writes are ignored).
const char* keyOf(int id);
// The value type of the id (Text for an id without a key).
Type typeOf(int id);
// How many ids have a key.
int settingCount();
} // namespace AppData

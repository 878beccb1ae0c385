#pragma once
// The settings that send the start page's control text download to a plain loopback test server
// (kit::net::testing::FtpTestServer) for the program version "veltoran" 4 b, type 1: its file is
// "veltoran_4_b_1.txt".

#include "core/Settings.h"
#include "kit/net/testing/FtpTestServer.h"

namespace apptest {

inline constexpr const char* controlTextFile = "veltoran_4_b_1.txt";

inline void useControlTextServer(int port)
{
    using kit::net::testing::FtpTestServer;
    CSettings s("2007");
    s.setSharedInt("internet\\FTPControlText", 1);
    s.setSharedInt("internet\\ftpPassive", 1);
    s.setSharedString("internet\\ftpAdress", "127.0.0.1");
    s.setSharedString("internet\\ftpOkrypteradServer", "127.0.0.1");
    s.setSharedString("internet\\ftpUsername", FtpTestServer::user);
    s.setSharedString("internet\\ftpPassword", FtpTestServer::password);
    s.setSharedInt("internet\\ftpPort", port);
    s.setString("programInformation\\exeFilensNamn", "veltoran.exe");
    s.setInt("programInformation\\versionsNummer", 4);
    s.setString("programInformation\\revisionsId", "b");
    s.setInt("programInformation\\versionsTyp", 1);
}

} // namespace apptest

// SPDX-License-Identifier: GPL-3.0-or-later
// The favorite list over FTP against a real server on loopback.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>

#include "base/UserFolders.h"
#include "net/ScramblePassword.h"
#include "session/FavoriteTransfer.h"
#include "support/FtpServer.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

using test::FtpServer;

constexpr const char* kFolder = "fav";
constexpr const char* kRemote = "favorites.gpx";

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "quillmark_core_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

std::string ListGpx(int count, const std::string& prefix) {
  std::string gpx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx>\n";
  for (int i = 0; i < count; ++i) {
    gpx += "<wpt lat=\"51." + std::to_string(100000 + i) + "\" lon=\"-4.5\"><name>" + prefix + std::to_string(i) +
           "</name><desc>Caf\xc3\xa9 &amp; more " + std::string(40, 'x') + "</desc></wpt>\n";
  }
  return gpx + "</gpx>\n";
}

std::vector<std::string> Names(const ListSession& session) {
  std::vector<std::string> names;
  for (const TGpxRecord* r : session.Store().ShownWaypoints()) names.push_back(r->Name);
  return names;
}

std::vector<std::string> TempFilesIn(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) files.push_back(entry.path().string());
  return files;
}

// One window's worth: a session, its status bar and questions, the transfer.
struct Side {
  test::RecordingStatus status;
  test::ScriptedQuestions questions;
  ListSession session{status, questions};
  FavoriteTransfer ftp{session};
  int finished = 0;
  bool lastOk = false;
  QEventLoop* loop = nullptr;

  explicit Side(const std::string& host) {
    FavoriteTransferSettings& s = ftp.Settings();
    s.stored.FtpHost = host;
    s.stored.FtpUser = FtpServer::kUser;
    s.stored.FtpPassword = ScramblePassword(FtpServer::kPassword, kFtpPasswordKey, ScrambleDirection::Add);
    s.stored.FtpRemDirFav = kFolder;
    s.stored.FtpRemFilenameFav = kRemote;
    s.connectTimeoutMs = 5000;
    s.idleTimeoutMs = 10000;
    ftp.onFinished = [this](bool ok) {
      ++finished;
      lastOk = ok;
      if (loop) loop->quit();
    };
  }

  // Runs the event loop until `count` transfers have ended; the guard only
  // keeps a broken build from hanging the suite.
  bool WaitFinished(int count = 1) {
    QEventLoop events;
    loop = &events;
    QTimer::singleShot(60000, &events, &QEventLoop::quit);
    while (finished < count) {
      const int before = finished;
      events.exec();
      if (finished == before) break;
    }
    loop = nullptr;
    return finished >= count;
  }

  void LoadList(const std::string& gpx, const test::TempDir& dir) {
    const std::string path = dir.File("list.gpx");
    test::WriteFileBytes(path, gpx);
    ASSERT_TRUE(session.LoadFile(path));
  }
};

class FavoriteTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = FtpServer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    EnsureApplication();
    cacheHome_ = std::make_unique<test::ScopedEnv>("XDG_CACHE_HOME", cache_.path());
  }

  // The folder our temporary files go to.
  std::string CacheFolder() const { return cache_.path() + "/quillmark"; }
  // A transfer's local file is removed off the window thread, soon after its end.
  bool TempFilesGone() {
    return test::RunEventsUntil([this] { return TempFilesIn(CacheFolder()).empty(); });
  }

  std::unique_ptr<FtpServer> StartServer(const std::vector<std::string>& modes = {}) {
    auto server = std::make_unique<FtpServer>(modes);
    EXPECT_TRUE(server->Started());
    std::filesystem::create_directory(server->Root() + "/" + kFolder);
    return server;
  }

  test::TempDir cache_;
  test::TempDir work_;
  std::unique_ptr<test::ScopedEnv> cacheHome_;
};

class FtpRoundTrip : public FavoriteTransferTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FtpRoundTrip, UploadThenDownloadGivesTheSameWaypoints) {
  auto server = StartServer();
  const std::string remote = server->Root() + "/" + kFolder + "/" + kRemote;
  test::WriteFileBytes(remote, "old list");

  Side up(server->HostText());
  up.ftp.Settings().stored.FtpPassive = GetParam();
  std::vector<std::string> events;
  up.ftp.onEvent = [&events](bool, const std::string& text) { events.push_back(text); };
  up.LoadList(ListGpx(300, "GC"), work_);
  up.ftp.FtpSave();
  ASSERT_TRUE(up.WaitFinished());
  EXPECT_TRUE(up.lastOk) << up.status.LastFlash();
  EXPECT_EQ(up.questions.captions, std::vector<std::string>{"FTP Upload GPX"});
  EXPECT_EQ(up.status.LastFlash(), "Done!");
  EXPECT_FALSE(std::filesystem::exists(remote + ".part"));
  EXPECT_NE(test::ReadFileBytes(remote).find("<name>GC299</name>"), std::string::npos);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "Renamed to favorites.gpx");
  for (const std::string& e : events) EXPECT_EQ(e.find(FtpServer::kPassword), std::string::npos) << e;

  // pyftpdlib can miss the commands of a session that arrives while an
  // active-mode session is closing (a login that never gets its reply): the
  // upload's session ends first.
  ASSERT_TRUE(test::RunEventsUntil(
      [&] { return test::ReadFileBytes(server->File("server.log")).find("session closed") != std::string::npos; }));
  Side down(server->HostText());
  down.ftp.Settings().stored.FtpPassive = GetParam();
  down.ftp.FtpLoad();
  EXPECT_TRUE(down.session.FavoriteLoaded());
  ASSERT_TRUE(down.WaitFinished());
  EXPECT_TRUE(down.lastOk) << down.status.LastFlash();
  EXPECT_EQ(Names(down.session), Names(up.session));
  const auto& a = up.session.Store().ShownWaypoints();
  const auto& b = down.session.Store().ShownWaypoints();
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i]->Lat, b[i]->Lat);
    EXPECT_EQ(a[i]->Lon, b[i]->Lon);
    EXPECT_EQ(a[i]->Desc, b[i]->Desc);
  }
  EXPECT_FALSE(down.ftp.Connected());
  EXPECT_TRUE(TempFilesGone());
}

INSTANTIATE_TEST_SUITE_P(PassiveAndActive, FtpRoundTrip, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Passive" : "Active"; });

struct FailureCase {
  const char* what;
  std::vector<std::string> modes;  // of the server
  void (*tweak)(FavoriteTransferSettings&, const FtpServer&);
  bool upload;
  const char* message;  // flashed; a trailing '(' or ' ' matches any detail
};

class FtpFailures : public FavoriteTransferTest {};

// A server that accepts and then never greets.
int gSilentPort = 0;

TEST_F(FtpFailures, EachEndsWithItsMessageAndLeavesListAndServerAlone) {
  const FailureCase cases[] = {
      {"wrong password",
       {},
       [](FavoriteTransferSettings& s, const FtpServer&) { s.stored.FtpPassword = "wrong"; },
       false,
       "Authentication Failed!"},
      {"unknown folder",
       {},
       [](FavoriteTransferSettings& s, const FtpServer&) { s.stored.FtpRemDirFav = "nowhere"; },
       false,
       "Failure! (ChangeDir)"},
      {"missing remote file",
       {},
       [](FavoriteTransferSettings& s, const FtpServer&) { s.stored.FtpRemFilenameFav = "gone.gpx"; },
       false,
       "Failure! (Download)"},
      {"nothing listening",
       {},
       [](FavoriteTransferSettings& s, const FtpServer&) {
         s.stored.FtpHost = "127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
       },
       false,
       "Connection Failed!"},
      {"server that never greets",
       {},
       [](FavoriteTransferSettings& s, const FtpServer&) {
         s.stored.FtpHost = "127.0.0.1:" + std::to_string(gSilentPort);
         s.connectTimeoutMs = 1500;
       },
       false,
       "Connection Failed!"},
      {"unresolvable host",
       {},
       [](FavoriteTransferSettings& s, const FtpServer&) { s.stored.FtpHost = "no-such-host.invalid"; },
       false,
       "Invalid host!"},
      {"host text that names no host",
       {},
       [](FavoriteTransferSettings& s, const FtpServer&) { s.stored.FtpHost = "a b:21"; },
       true,
       "Invalid host!"},
      {"tls asked of a server without it",
       {},
       [](FavoriteTransferSettings& s, const FtpServer& f) { s.stored.FtpHost = "ftps://" + f.HostText(); },
       true,
       "Error! ("},
      {"stalling download",
       {"--stall-retr"},
       [](FavoriteTransferSettings& s, const FtpServer&) { s.idleTimeoutMs = 2000; },
       false,
       "Error! ("},
      {"download longer than announced",
       {"--size-offset", "-100"},
       [](FavoriteTransferSettings&, const FtpServer&) {},
       false,
       "Error! (The server sent "},
      {"download shorter than announced",
       {"--size-offset", "100"},
       [](FavoriteTransferSettings&, const FtpServer&) {},
       false,
       "Error! (The server sent "},
      {"download over the size limit",
       {},
       [](FavoriteTransferSettings& s, const FtpServer&) { s.maxDownloadBytes = 1000; },
       false,
       "Error! (The file is larger than 1000 bytes)"},
      {"download that trickles in for ever",
       {"--drip-retr", "0.05"},
       [](FavoriteTransferSettings& s, const FtpServer&) { s.totalTimeoutMs = 1500; },
       false,
       "Error! (Timed out: the transfer took longer than 2 s)"},
      {"rename refused",
       {"--no-rename-perm"},
       [](FavoriteTransferSettings&, const FtpServer&) {},
       true,
       "Failure! (Rename)"},
      {"rename unknown",
       {"--no-rnfr"},
       [](FavoriteTransferSettings&, const FtpServer&) {},
       true,
       "Unsupported function! (Rename)"},
  };
  test::SilentListener silent;
  gSilentPort = silent.Port();
  ASSERT_GT(gSilentPort, 0);
  // Big enough that a stalled download stops midway.
  const std::string remoteList = ListGpx(20000, "R");
  // Rows of the same server modes share one server.
  std::map<std::vector<std::string>, std::unique_ptr<FtpServer>> servers;
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto& server = servers[c.modes];
    if (!server) server = StartServer(c.modes);
    const std::string remote = server->Root() + "/" + kFolder + "/" + kRemote;
    test::WriteFileBytes(remote, remoteList);

    Side side(server->HostText());
    c.tweak(side.ftp.Settings(), *server);
    side.LoadList(ListGpx(3, "MINE"), work_);
    const std::vector<std::string> before = Names(side.session);
    if (c.upload) {
      side.ftp.FtpSave();
    } else {
      side.ftp.FtpLoad();
    }
    ASSERT_TRUE(side.WaitFinished());
    EXPECT_FALSE(side.lastOk);
    const std::string flash = side.status.LastFlash();
    EXPECT_EQ(side.status.flashed.back().first, 2);
    const std::string expected = c.message;
    if (expected.back() == '(' || expected.back() == ' ') {
      EXPECT_EQ(flash.rfind(expected, 0), 0u) << flash;
      EXPECT_GT(flash.size(), expected.size() + 1) << flash;
    } else {
      EXPECT_EQ(flash, expected);
    }
    EXPECT_EQ(Names(side.session), before);
    EXPECT_FALSE(side.ftp.Connected());
    EXPECT_TRUE(TempFilesGone());
    // The remote favorite list is as it was, and nothing of ours is left beside it.
    EXPECT_TRUE(test::ReadFileBytes(remote) == remoteList);
    EXPECT_EQ(test::ListTree(server->Root() + "/" + kFolder), std::vector<std::string>{kRemote});
  }
}

// A control character in any field would reach the server as a command of
// its own (DELE, RMD): refused with the field's message, before any
// connection is made, in both directions.
TEST_F(FavoriteTransferTest, ControlCharactersInAnyFieldAreRefusedBeforeConnecting) {
  test::CountingServer peer;
  ASSERT_GT(peer.Port(), 0);
  struct Field {
    const char* message;
    void (*set)(FavoriteTransferSettings&, const std::string& bad);
  } fields[] = {
      {"Invalid host!", [](FavoriteTransferSettings& s, const std::string& bad) { s.stored.FtpHost += bad; }},
      {"Invalid user!", [](FavoriteTransferSettings& s, const std::string& bad) { s.stored.FtpUser += bad; }},
      {"Invalid password!",
       [](FavoriteTransferSettings& s, const std::string& bad) {
         s.stored.FtpPassword =
             ScramblePassword(std::string(FtpServer::kPassword) + bad, kFtpPasswordKey, ScrambleDirection::Add);
       }},
      {"Invalid folder!", [](FavoriteTransferSettings& s, const std::string& bad) { s.stored.FtpRemDirFav += bad; }},
      {"Invalid file name!",
       [](FavoriteTransferSettings& s, const std::string& bad) { s.stored.FtpRemFilenameFav += bad; }},
      {"Invalid proxy!",
       [](FavoriteTransferSettings& s, const std::string& bad) { s.stored.FtpProxy = "http://127.0.0.1:9" + bad; }},
  };
  const std::string bad[] = {
      "\r\nDELE favorites.gpx", "\nRMD fav", std::string("\0DELE x", 7), "\r", "\t", "\x7f", "\x1b[2J"};
  for (const Field& field : fields) {
    for (const std::string& text : bad) {
      for (const bool upload : {false, true}) {
        SCOPED_TRACE(std::string(field.message) + (upload ? " upload " : " download ") + test::ShellQuote(text));
        Side side("127.0.0.1:" + std::to_string(peer.Port()));
        side.LoadList(ListGpx(2, "MINE"), work_);
        field.set(side.ftp.Settings(), text);
        if (upload) {
          side.ftp.FtpSave();
        } else {
          side.ftp.FtpLoad();
        }
        EXPECT_EQ(side.status.LastFlash(), field.message);
        EXPECT_FALSE(side.ftp.Busy());
        EXPECT_EQ(side.finished, 0);
        EXPECT_EQ(Names(side.session), (std::vector<std::string>{"MINE0", "MINE1"}));
        EXPECT_TRUE(TempFilesIn(CacheFolder()).empty());
      }
    }
  }
  EXPECT_TRUE(peer.Requests().empty());
}

// A server that will not rename onto an existing file: the old list is
// moved aside for the moment of the rename, and nothing is left over.
TEST_F(FavoriteTransferTest, UploadReplacesTheListOnAServerThatWillNotRenameOntoAFile) {
  auto server = StartServer({"--no-rename-over"});
  const std::string remote = server->Root() + "/" + kFolder + "/" + kRemote;
  for (const char* prefix : {"FIRST", "SECOND", "THIRD"}) {
    SCOPED_TRACE(prefix);
    Side side(server->HostText());
    std::vector<std::string> events;
    side.ftp.onEvent = [&events](bool, const std::string& text) { events.push_back(text); };
    side.LoadList(ListGpx(5, prefix), work_);
    side.ftp.FtpSave();
    ASSERT_TRUE(side.WaitFinished());
    EXPECT_TRUE(side.lastOk) << side.status.LastFlash();
    EXPECT_EQ(side.status.LastFlash(), "Done!");
    EXPECT_NE(test::ReadFileBytes(remote).find(std::string("<name>") + prefix + "4</name>"), std::string::npos);
    EXPECT_EQ(test::ListTree(server->Root() + "/" + kFolder), std::vector<std::string>{kRemote});
    // Only the uploads after the first meet a file in the way.
    const bool aside = std::find_if(events.begin(), events.end(), [](const std::string& e) {
                         return e.find("moving the old file aside") != std::string::npos;
                       }) != events.end();
    EXPECT_EQ(aside, std::string(prefix) != "FIRST");
    ASSERT_TRUE(test::RunEventsUntil(
        [&] { return test::ReadFileBytes(server->File("server.log")).find("session closed") != std::string::npos; }));
  }
}

TEST(FtpProxy, CredentialsNeverReachTheLog) {
  struct Case {
    const char* proxy;
    const char* bare;
  } cases[] = {
      {"http://user:secret@proxy:3128", "http://proxy:3128"}, {"user:secret@proxy:3128", "proxy:3128"},
      {"socks5h://a:b@c@proxy:1080", "socks5h://proxy:1080"}, {"http://proxy:3128", "http://proxy:3128"},
      {"http://proxy/path@x", "http://proxy/path@x"},         {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProxyWithoutCredentials(c.proxy), c.bare) << c.proxy;

  EnsureApplication();
  test::TempDir cache;
  test::ScopedEnv home("XDG_CACHE_HOME", cache.path());
  const std::string port = std::to_string(test::UnusedLoopbackPort());
  Side side("127.0.0.1:" + port);
  side.ftp.Settings().stored.FtpProxy = "http://quill:s3cret@127.0.0.1:" + port;
  std::vector<std::string> events;
  side.ftp.onEvent = [&events](bool, const std::string& text) { events.push_back(text); };
  side.ftp.FtpLoad();
  ASSERT_TRUE(side.WaitFinished());
  ASSERT_GE(events.size(), 2u);
  EXPECT_NE(events.front().find("through http://127.0.0.1:" + port), std::string::npos) << events.front();
  for (const std::string& e : events) EXPECT_EQ(e.find("s3cret"), std::string::npos) << e;
}

TEST_F(FavoriteTransferTest, ServerDyingMidUploadLeavesTheRemoteListWhole) {
  auto server = StartServer({"--die-stor", "200000"});
  const std::string remote = server->Root() + "/" + kFolder + "/" + kRemote;
  const std::string old = ListGpx(10, "OLD");
  test::WriteFileBytes(remote, old);
  Side side(server->HostText());
  side.LoadList(ListGpx(20000, "NEW"), work_);
  side.ftp.FtpSave();
  ASSERT_TRUE(side.WaitFinished());
  EXPECT_FALSE(side.lastOk);
  EXPECT_NE(side.status.LastFlash(), "Done!");
  EXPECT_TRUE(test::ReadFileBytes(remote) == old);
  EXPECT_TRUE(TempFilesGone());
}

TEST_F(FavoriteTransferTest, SecondPressDuringATransferSaysAlreadyConnected) {
  auto server = StartServer();
  test::WriteFileBytes(server->Root() + "/" + kFolder + "/" + kRemote, ListGpx(5, "GC"));
  Side side(server->HostText());
  side.ftp.FtpLoad();
  ASSERT_TRUE(side.ftp.Connected());
  side.ftp.FtpLoad();
  side.ftp.FtpSave();
  EXPECT_TRUE(side.session.FavoriteLoaded());
  EXPECT_TRUE(side.questions.captions.empty());
  ASSERT_GE(side.status.set.size(), 2u);
  EXPECT_EQ(side.status.set.back(), std::make_pair(2, std::string("Already connected!")));
  ASSERT_TRUE(side.WaitFinished());
  EXPECT_TRUE(side.lastOk);
  EXPECT_EQ(side.finished, 1);
  EXPECT_EQ(side.session.Store().ShownWaypoints().size(), 5u);
  // Once it is over, the next press runs.
  side.ftp.FtpLoad();
  ASSERT_TRUE(side.WaitFinished(2));
  EXPECT_TRUE(side.lastOk);
}

TEST_F(FavoriteTransferTest, UploadAnsweredNoWritesNothingAndConnectsNowhere) {
  Side side("127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()));
  side.LoadList(ListGpx(3, "GC"), work_);
  side.questions.yesNo = false;
  side.status.set.clear();
  side.status.flashed.clear();
  side.ftp.FtpSave();
  EXPECT_EQ(side.questions.captions, std::vector<std::string>{"FTP Upload GPX"});
  EXPECT_FALSE(side.ftp.Connected());
  EXPECT_EQ(side.finished, 0);
  EXPECT_TRUE(TempFilesGone());
  EXPECT_TRUE(side.status.flashed.empty());
  EXPECT_TRUE(side.status.set.empty());
}

class FtpCutOff : public FavoriteTransferTest, public ::testing::WithParamInterface<bool> {};

// Cancelled (the window closes) or destroyed during a download that stalls.
TEST_P(FtpCutOff, DuringAStalledDownloadReturnsAndCleansUp) {
  auto server = StartServer({"--stall-retr"});
  test::WriteFileBytes(server->Root() + "/" + kFolder + "/" + kRemote, ListGpx(20000, "R"));
  auto side = std::make_unique<Side>(server->HostText());
  side->ftp.Settings().idleTimeoutMs = 600000;
  side->ftp.FtpLoad();
  // Until bytes flow, then the server freezes.
  QEventLoop events;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (side->ftp.Client().BytesDone() > 0) events.quit();
  });
  poll.start(10);
  QTimer::singleShot(60000, &events, &QEventLoop::quit);
  events.exec();
  EXPECT_GT(side->ftp.Client().BytesDone(), 0u);
  if (GetParam()) {
    side->status.flashed.clear();
    side->ftp.Cancel();
    EXPECT_EQ(side->finished, 1);
    EXPECT_FALSE(side->lastOk);
    EXPECT_FALSE(side->ftp.Busy());
    EXPECT_TRUE(TempFilesGone());
    // Nothing of the cut-off transfer arrives later.
    QEventLoop later;
    QTimer::singleShot(300, &later, &QEventLoop::quit);
    later.exec();
    EXPECT_EQ(side->finished, 1);
    EXPECT_TRUE(side->status.flashed.empty());
    EXPECT_TRUE(side->session.Store().AllWaypoints().empty());
  }
  side.reset();
  EXPECT_TRUE(TempFilesGone());
}

INSTANTIATE_TEST_SUITE_P(CancelAndDestroy, FtpCutOff, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Cancel" : "Destroy"; });

// Files of transfers killed long ago go when the next one starts; what is
// recent, not ours by name, or no regular file stays.
TEST(FtpCacheTempFile, StaleOnesAreSweptAtStart) {
  test::TempDir cache;
  test::ScopedEnv home("XDG_CACHE_HOME", cache.path());
  const std::string folder = cache.path() + "/quillmark";
  ASSERT_TRUE(MakeFolders(folder));
  const std::string victim = cache.File("victim");
  test::WriteFileBytes(victim, "precious");
  auto age = [](const std::string& path, long seconds) {
    const timespec when[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), when, AT_SYMLINK_NOFOLLOW), 0);
  };
  struct Entry {
    const char* name;
    long ageSeconds;
    bool link;
    bool stays;
  } entries[] = {
      {"ftp-a1B2c3.gpx", 2 * 86400, false, false}, {"ftp-d4E5f6.gpx", 3600, false, true},
      {"ftp-g7H8i9.gpx", 2 * 86400, true, true},   {"ftp-toolong1.gpx", 2 * 86400, false, true},
      {"ftp-j1k2l3.txt", 2 * 86400, false, true},  {"mine-m4n5o6.gpx", 2 * 86400, false, true},
  };
  for (const Entry& e : entries) {
    const std::string path = folder + "/" + e.name;
    if (e.link) {
      ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
    } else {
      test::WriteFileBytes(path, "x");
    }
    age(path, e.ageSeconds);
  }
  SweepStaleCacheTempFiles("ftp-", ".gpx", 86400);
  for (const Entry& e : entries) {
    struct stat st {};
    EXPECT_EQ(::lstat((folder + "/" + e.name).c_str(), &st) == 0, e.stays) << e.name;
  }
  EXPECT_EQ(test::ReadFileBytes(victim), "precious");
}

TEST(FtpCacheTempFile, PrivateUniqueAndInTheCacheFolder) {
  test::TempDir cache;
  std::string a;
  std::string b;
  {
    test::ScopedEnv home("XDG_CACHE_HOME", cache.path());
    a = CreateCacheTempFile("ftp-", ".gpx");
    b = CreateCacheTempFile("ftp-", ".gpx");
  }
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind(cache.path() + "/quillmark/ftp-", 0), 0u) << a;
  EXPECT_EQ(a.substr(a.size() - 4), ".gpx");
  struct stat st {};
  ASSERT_EQ(::stat(a.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((cache.path() + "/quillmark").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(FavoriteTransferTest, FtpsChecksTheCertificateBeforeTheLogin) {
  if (std::string why = FtpServer::Unavailable(true); !why.empty()) GTEST_SKIP() << why;
  auto server = StartServer({"--tls"});
  test::WriteFileBytes(server->Root() + "/" + kFolder + "/" + kRemote, ListGpx(5, "GC"));
  const std::string log = server->File("server.log");

  Side untrusted("ftps://" + server->HostText());
  untrusted.ftp.FtpLoad();
  ASSERT_TRUE(untrusted.WaitFinished());
  EXPECT_EQ(untrusted.status.LastFlash().rfind("Error! (SSL certificate problem", 0), 0u)
      << untrusted.status.LastFlash();
  EXPECT_EQ(test::ReadFileBytes(log).find("logged in"), std::string::npos);

  // The server takes a login and data only over TLS.
  Side trusted("ftps://" + server->HostText());
  trusted.ftp.Settings().caFile = server->File("cert.pem");
  trusted.ftp.FtpLoad();
  ASSERT_TRUE(trusted.WaitFinished());
  EXPECT_TRUE(trusted.lastOk) << trusted.status.LastFlash();
  EXPECT_EQ(Names(trusted.session), (std::vector<std::string>{"GC0", "GC1", "GC2", "GC3", "GC4"}));
}

}  // namespace
}  // namespace quill

// DOS names for host names: which names are kept, the aliases, and masks.
#include "platform/dosnames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace platform {
namespace {

TEST(DosNames, ShortNameRules) {
  struct Case {
    std::string name;
    bool shortName;
    bool kept;
  };
  const Case cases[] = {
      {"README.TXT", true, true},
      {"readme.txt", true, true},
      {"A", true, true},
      {"ABCDEFGH.ABC", true, true},
      {"ABCDEFGHI", false, false},
      {"A.ABCD", false, false},
      {"A.B.C", false, false},
      {"A B", false, false},
      {"A.", false, false},
      {"", false, false},
      {"a+b", false, false},
      {"tab\tname", false, false},
      {"caf\xC3\xA9", true, true},
      {"{x}(y)@'`", false, false},
      {"{x}(y)@", true, true},
      {".bashrc", false, true},
      {".gitignore", false, false},
      {".config.jsn", false, true},
      {".abcdefgh.txt", false, false},
      {".", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsShortName(c.name), c.shortName) << c.name;
    EXPECT_EQ(KeepsHostName(c.name), c.kept) << c.name;
  }
}

TEST(DosNames, AliasesFollowTheUsualForm) {
  struct Case {
    std::string host;
    std::string dos;
  };
  const Case cases[] = {
      {"a long name.txt", "ALONGN~1.TXT"},
      {"archive.tar.gz", "ARCHIV~1.GZ"},
      {"x.html", "X~1.HTM"},
      {"has space", "HASSPA~1"},
      {"ctl\x01\x02x", "CTLX~1"},
      {".gitignore", ".GITIGN~1"},
      {".verylongname.conf", ".VERYL~1.CON"},
      {"...", ".~1"},
      {std::string(200, 'n') + ".dat", "NNNNNN~1.DAT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AssignDosNames({c.host}), std::vector<std::string>{c.dos}) << c.host;
  }
}

TEST(DosNames, AliasesAreNumberedInHostNameOrderSkippingKeptNames) {
  const std::vector<std::string> hosts = {"longname2.txt", "LONGNA~1.TXT", "longname1.txt",
                                          "longna~3.txt"};
  const std::vector<std::string> dos = AssignDosNames(hosts);
  EXPECT_EQ(dos, (std::vector<std::string>{"LONGNA~4.TXT", "LONGNA~1.TXT", "LONGNA~2.TXT",
                                           "longna~3.txt"}));
}

TEST(DosNames, TenthAliasShortensTheName) {
  std::vector<std::string> hosts;
  for (int i = 10; i <= 19; ++i) hosts.push_back("longname" + std::to_string(i) + ".txt");
  EXPECT_EQ(AssignDosNames(hosts).back(), "LONGN~10.TXT");
}

// Every DOS name of a directory is distinct, at most 12 characters, without
// blanks, and the same whatever order the host names come in.
TEST(DosNames, NamesAreStableAndDistinct) {
  std::vector<std::string> hosts = {"Foo",
                                    "foo",
                                    "FOO.txt",
                                    "foo.TXT",
                                    "a long name.txt",
                                    "a long NAME.txt",
                                    "a long name.TXT",
                                    ".hidden",
                                    ".Hidden",
                                    ".a very long hidden name",
                                    "LONGNA~1.TXT",
                                    "naïve file.txt",
                                    "tab\there",
                                    std::string(200, 'x')};
  for (int i = 0; i < 30; ++i) hosts.push_back("generated file " + std::to_string(i) + ".text");
  const std::vector<std::string> first = AssignDosNames(hosts);
  std::set<std::string> distinct(first.begin(), first.end());
  EXPECT_EQ(distinct.size(), hosts.size());
  for (const std::string& name : first) {
    EXPECT_LE(name.size(), 12u) << name;
    EXPECT_EQ(name.find(' '), std::string::npos) << name;
  }
  std::mt19937 random(7);
  std::vector<std::size_t> order(hosts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), random);
  std::vector<std::string> shuffled;
  for (std::size_t i : order) shuffled.push_back(hosts[i]);
  const std::vector<std::string> again = AssignDosNames(shuffled);
  for (std::size_t k = 0; k < order.size(); ++k) EXPECT_EQ(again[k], first[order[k]]);
}

TEST(DosNames, MaskMatching) {
  struct Case {
    std::string name, mask;
    bool matches;
  };
  const Case cases[] = {
      {"README.TXT", "*.*", true},
      {"README", "*.*", true},
      {"README", "*", true},
      {"README.TXT", "*", false},
      {"README.TXT", "*.TXT", true},
      {"readme.txt", "*.TXT", true},
      {"README.TXT", "R?ADME.*", true},
      {"AB", "AB?", true},
      {"ABC", "AB", false},
      {"AB", "ABC", false},
      {".bashrc", "*.*", true},
      {".", "*.*", true},
      {"..", "*.*", true},
      {"A.B", "*.C", false},
      {"LONGNA~1.TXT", "LONG*.T?T", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " " << c.mask;
  }
}

}  // namespace
}  // namespace platform

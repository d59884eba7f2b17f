// Reading PDF files that tests print, with poppler's tools (pdfinfo,
// pdftotext, pdftoppm from poppler-utils, scripts/setup-deps.sh).
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <csignal>
#include <sstream>
#include <string>

namespace testsupport {

// Runs a poppler tool and answers its standard output.
inline std::string RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted()) {
    ADD_FAILURE() << program.toStdString() << " is missing: poppler-utils is needed (scripts/setup-deps.sh)";
    return {};
  }
  p.waitForFinished();
  EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput().toStdString();
}

// The value of one "Name: value" line of pdfinfo.
inline std::string InfoField(const std::string& info, const std::string& name) {
  std::istringstream in(info);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + ":", 0) == 0) {
      size_t start = line.find_first_not_of(' ', name.size() + 1);
      return start == std::string::npos ? std::string() : line.substr(start);
    }
  return {};
}

// The text of one page, laid out as on the page.
inline std::string PageText(const std::string& pdf, int page) {
  return RunTool("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout",
                               QString::fromStdString(pdf), "-"});
}

// The box pdftotext finds for the first word equal to `word`, in points
// from the page's top-left.
struct WordBox {
  double xMin = -1, yMin = -1, xMax = -1, yMax = -1;
};
inline WordBox FindWord(const std::string& pdf, const std::string& word) {
  const std::string html = RunTool("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
  WordBox box;
  const size_t at = html.find(">" + word + "<");
  if (at == std::string::npos) {
    ADD_FAILURE() << word << " not found in\n" << html;
    return box;
  }
  const std::string tag = html.substr(html.rfind("<word", at), at - html.rfind("<word", at));
  auto attr = [&](const std::string& name) {
    const size_t p = tag.find(name + "=\"");
    return p == std::string::npos ? -1.0 : std::stod(tag.substr(p + name.size() + 2));
  };
  box.xMin = attr("xMin"), box.yMin = attr("yMin"), box.xMax = attr("xMax"), box.yMax = attr("yMax");
  return box;
}

// For a scope, files this process writes cannot grow past a size: a write
// beyond it fails part-way ("File too large"), as one on a disk that fills
// up fails ("No space left on device"); no file system needs mounting.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*oldHandler_)(int);
};

}  // namespace testsupport

// The xinfo inspector as modders run it: one fact per line on success, one
// line on stderr and exit status 1 for a file it cannot read.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct XinfoRun {
    int status = -1;
    std::string out;
    std::string err;
};

XinfoRun xinfo(const std::string& file) {
    const std::string err_path = "/tmp/xinfo-err-" + std::to_string(getpid());
    XinfoRun r;
    FILE* pipe = popen(("'" + std::string(BLIX_XINFO) + "' '" + file + "' 2>" + err_path).c_str(), "r");
    if (!pipe) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) r.out += buf;
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(err_path);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    std::remove(err_path.c_str());
    return r;
}

const std::string corpus = BLIX_CORPUS_DIR;

} // namespace

TEST(Xinfo, PrintsOneFactPerLine) {
    XinfoRun x = xinfo(corpus + "/x/dxsdk-heli.x");
    EXPECT_EQ(x.status, 0) << x.err;
    EXPECT_EQ(x.out.substr(0, x.out.find("bounds")), "meshes 9\ntriangles 793\n");
    EXPECT_NE(x.out.find("\nbounds -6.0625701 -1.499825 -6.81128502 6.0625701 1.499825 6.81128502\n"), std::string::npos) << x.out;

    XinfoRun m = xinfo(corpus + "/md2/flag.md2");
    EXPECT_EQ(m.status, 0) << m.err;
    EXPECT_EQ(m.out, "meshes 1\ntriangles 204\nbounds -1.29774404 0.100000001 0 1.24409151 42.4300003 99.5999985\nframes 10\n");
}

TEST(Xinfo, UnreadableFileGivesOneLineAndStatus1) {
    for (const std::string& file : {corpus + "/md2/invalid/assimp-malformed_zero_numvertices.md2",
                                   corpus + "/x/invalid/assimp-OV_GetNextToken.x", std::string("/nonexistent/level01.x")}) {
        SCOPED_TRACE(file);
        XinfoRun r = xinfo(file);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

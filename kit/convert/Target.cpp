#include "kit/convert/Target.h"

#include "kit/print/PdfDisplay.h"
#include "kit/win/Files.h"
#include "kit/win/Paths.h"

#include <filesystem>
#include <system_error>

namespace kit::convert {

struct Target::Impl {
    int type = 0;
    int ppi = 1200;
    std::string tempPath;
    std::unique_ptr<kit::print::PdfDisplay> display;
    bool finished = false;
    bool complete = false;
};

Target::Target(int type, int ppi) : impl_(std::make_unique<Impl>())
{
    impl_->type = type;
    impl_->ppi = ppi > 0 ? ppi : 1200;
}

Target::~Target()
{
    impl_->display.reset();
    if (!impl_->tempPath.empty()) {
        std::error_code ec;
        std::filesystem::remove(impl_->tempPath, ec);
    }
}

int Target::type() const { return impl_->type; }
bool Target::supported(int type) { return type == Pdf; }

bool Target::open(const RWCString& title)
{
    if (!supported(impl_->type) || impl_->display)
        return false;
    const RWCString temp = kit::createTempFile("ps");
    if (temp.length() == 0)
        return false;
    impl_->tempPath = kit::resolve(temp).string();
    impl_->display = std::make_unique<kit::print::PdfDisplay>(impl_->tempPath, impl_->ppi, title);
    return true;
}

zPrinterDisplay* Target::display() const { return impl_->display.get(); }

bool Target::finish()
{
    if (!impl_->display)
        return false;
    if (!impl_->finished) {
        impl_->complete = impl_->display->finish();
        impl_->finished = true;
    }
    return impl_->complete;
}

bool Target::finished() const { return impl_->finished; }
int Target::pageCount() const { return impl_->display ? impl_->display->pageCount() : 0; }
const std::string& Target::tempPath() const { return impl_->tempPath; }

bool Target::takeFile(const std::string& to)
{
    namespace fs = std::filesystem;
    if (!impl_->complete || impl_->tempPath.empty())
        return false;
    std::error_code ec;
    // A rename works within one file system; elsewhere a copy beside the target renamed over it.
    fs::rename(impl_->tempPath, to, ec);
    if (ec) {
        const fs::path beside = fs::path(to).parent_path() / (fs::path(to).filename().string() + ".part");
        ec.clear();
        fs::copy_file(impl_->tempPath, beside, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            fs::remove(beside, ec);
            return false;
        }
        fs::rename(beside, to, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove(beside, ignored);
            return false;
        }
        fs::remove(impl_->tempPath, ec);
    }
    impl_->tempPath.clear();
    return true;
}

} // namespace kit::convert

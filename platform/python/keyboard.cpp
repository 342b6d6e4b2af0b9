#include "platform/python/keyboard.h"

#include <condition_variable>
#include <mutex>

namespace kestrova::python {
namespace {

/// The outcome of one `read_hotkey` of the package, which may arrive after everybody has stopped waiting.
class Capture {
public:
    void read_from(const Global& package) {
        std::optional<std::string> combination;
        std::string failure;
        try {
            combination = with_python([&] {
                const py::dict keywords(py::arg("suppress") = false);
                return text_of(call_with(package.get().attr("read_hotkey"), py::tuple(), keywords));
            });
        } catch (const std::exception& error) {
            failure = error.what();
        }
        const std::scoped_lock lock(mutex_);
        combination_ = std::move(combination);
        failure_ = std::move(failure);
        ended_ = true;
        changed_.notify_all();
    }

    std::optional<std::string> await(const std::stop_token& stop) {
        std::unique_lock lock(mutex_);
        // Polled, since a wait on the token can hang with MinGW's GCC 12.
        while (!changed_.wait_for(lock, std::chrono::milliseconds(25), [this] { return ended_; })) {
            if (stop.stop_requested()) return std::nullopt;
        }
        if (!combination_) throw std::runtime_error(failure_);
        return combination_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ended_ = false;
    std::optional<std::string> combination_;
    std::string failure_;
};

}  // namespace

void Keyboard::add_hotkey(const std::string& combination, std::function<void()> callback) {
    with_python([&] { call(package_.get().attr("add_hotkey"), combination, make_callback("hot_swap", callback)); });
}

void Keyboard::remove_all_hotkeys() {
    with_python([this] { call(package_.get().attr("remove_all_hotkeys")); });
}

std::optional<std::string> Keyboard::read_hotkey(std::stop_token stop) {
    // The package's wait cannot be cancelled, so it is left to a daemon thread, which never keeps the process alive.
    const auto capture = std::make_shared<Capture>();
    with_python([&] {
        const py::object target =
            make_callback("capture", [capture, package = package_] { capture->read_from(package); });
        const py::object thread = call_with(py::module_::import("threading").attr("Thread"), py::tuple(),
                                            given_keywords({{"target", target}, {"daemon", true}}));
        call(thread.attr("start"));
    });
    return capture->await(stop);
}

}  // namespace kestrova::python

// Scripts injected into every page of the window before the page's own.
// Values are inserted as JSON literals, never as raw text.
#include <string>

#include "bridge/bridge.h"
#include "bridge/bridge_scripts.h"

namespace rulmon::bridge {

namespace {

// The text as a JSON string value, the form every string marker in these scripts is filled with.
std::string js_string(std::string_view text) { return to_json_text(json(std::string(text))); }

// Replaces every "@NAME@" in `text` with its value, in one pass, so an
// inserted value is never scanned for markers.
std::string fill(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string>> values) {
  std::string out;
  out.reserve(text.size() + 256);
  std::size_t pos = 0;
  // Example with KEY as "1": "a@b@KEY@" gives "a@b1". "b" is unknown, so "a@b" is copied and the
  // scan restarts at the second '@', which then opens @KEY@.
  while (pos < text.size()) {
    const auto at = text.find('@', pos);
    if (at == std::string_view::npos) break;
    const auto end = text.find('@', at + 1);
    // An unpaired '@' ends the scan, and the rest is copied unchanged below.
    if (end == std::string_view::npos) break;
    const std::string_view name = text.substr(at + 1, end - at - 1);
    const std::string* value = nullptr;
    // There is no break, so with a repeated name the last value wins.
    for (const auto& [n, v] : values) {
      if (n == name) value = &v;
    }
    if (value == nullptr) {
      out.append(text.substr(pos, end - pos));
      pos = end;
      continue;
    }
    out.append(text.substr(pos, at - pos));
    out.append(*value);
    pos = end + 1;
  }
  // Copies whatever follows the last marker, or the whole text when it has none.
  out.append(text.substr(pos));
  return out;
}

// Captured before any page script runs. __HOST_POST_MESSAGE__ is neither writable nor
// configurable, so later page code can neither replace nor redefine it. Maps are detected through
// Object.prototype.toString taken at start, so a page cannot swap the check's method either. Other
// values pass through the replacer unchanged.
constexpr std::string_view kPostMessage = R"JS((function () {
  // Everything the transport calls is taken now, before any page script
  // runs, so a page cannot swap it for its own and see a message go by.
  var handler = window.webkit.messageHandlers[@HANDLER@];
  var post = handler.postMessage.bind(handler);
  var stringify = JSON.stringify;
  var fromEntries = Object.fromEntries;
  var tagOf = Function.prototype.call.bind(Object.prototype.toString);
  // Maps are sent as plain objects: JSON.stringify would drop their entries.
  // Only objects are looked at, so a text (such as the key) reaches no page code.
  function replacer(_key, value) {
    return typeof value === "object" && value !== null && tagOf(value) === "[object Map]" ? fromEntries(value) : value;
  }
  Object.defineProperty(window, "__HOST_POST_MESSAGE__", {
    value: function (message) {
      post(stringify(message, replacer));
    },
    writable: false,
    configurable: false,
  });
})();
)JS";

// Both @LABEL@ markers are filled with the same window label, giving the page one window that is
// also its current one.
constexpr std::string_view kMetadata = R"JS(Object.defineProperty(window, "__HOST_METADATA__", {
  value: { __windows: [{ label: @LABEL@ }], __currentWindow: { label: @LABEL@ } },
  writable: false,
  configurable: false,
});
)JS";

// Frames other than the top one get only the listener map and the deliver function. A child frame
// counts as top when its address equals its parent's, and a cross-origin parent, whose location
// throws, makes it not top. Each invoke registers two one-shot window callbacks whose ids go in
// the message as callback and error, and whichever runs deletes the other. Messages sent before
// __HOST_IPC__ exists are queued and flushed by a 50 ms poll. The copy __HOST_IPC__ makes leaves
// out toJSON and any key the page supplied.
constexpr std::string_view kMainBridge = R"JS((function () {
  var topFrame = (function () {
    if (window.parent === window) return true;
    try {
      return window.location.href === window.parent.location.href;
    } catch (_e) {
      return false;
    }
  })();

  // Messages go straight to the host: no isolation frame.
  Object.defineProperty(window, "__HOST_PATTERN__", {
    value: Object.freeze({ pattern: "brownfield" }),
  });

  if (topFrame) {
    // The key lives only in this closure; the function body names it, so
    // printing the function does not reveal it.
    const invokeKey = @KEY@;
    const postMessage = window.__HOST_POST_MESSAGE__;
    const ownKeys = Object.keys;
    const createObject = Object.create;
    Object.defineProperty(window, "__HOST_IPC__", {
      value: Object.freeze(function (message) {
        // The key goes only into a fresh object without a prototype: no
        // setter, getter or toJSON of the page's ever sees that object.
        var copy = createObject(null);
        var names = ownKeys(message);
        for (var i = 0; i < names.length; i++) {
          var name = names[i];
          if (name !== "toJSON" && name !== "__HOST_INVOKE_KEY__") copy[name] = message[name];
        }
        copy.__HOST_INVOKE_KEY__ = invokeKey;
        postMessage(copy);
      }),
    });
  }

  if (topFrame) {
    if (window.__HOST__ === undefined) window.__HOST__ = {};

    var transformCallback = function (callback, once) {
      var id = window.crypto.getRandomValues(new Uint32Array(1))[0];
      var property = "_" + id;
      Object.defineProperty(window, property, {
        value: function (result) {
          if (once) Reflect.deleteProperty(window, property);
          return callback && callback(result);
        },
        writable: false,
        configurable: true,
      });
      return id;
    };
    window.__HOST__.transformCallback = transformCallback;
    window.__HOST__.convertFileSrc = function (filePath, protocol) {
      return (protocol || "asset") + "://localhost/" + encodeURIComponent(filePath);
    };

    var queued = [];
    var pollTimer = null;
    var send = function (message) {
      if (typeof window.__HOST_IPC__ === "function") {
        window.__HOST_IPC__(message);
        return;
      }
      queued.push(message);
      if (pollTimer !== null) return;
      pollTimer = setInterval(function () {
        if (typeof window.__HOST_IPC__ !== "function") return;
        clearInterval(pollTimer);
        pollTimer = null;
        queued.splice(0).forEach(function (m) {
          window.__HOST_IPC__(m);
        });
      }, 50);
    };

    var invoke = function (cmd, args) {
      return new Promise(function (resolve, reject) {
        var callback = transformCallback(function (value) {
          resolve(value);
          Reflect.deleteProperty(window, "_" + error);
        }, true);
        var error = transformCallback(function (value) {
          reject(value);
          Reflect.deleteProperty(window, "_" + callback);
        }, true);
        var message;
        if (typeof cmd === "string") {
          message = Object.assign({}, args || {});
          message.cmd = cmd;
        } else if (typeof cmd === "object" && cmd !== null) {
          message = cmd;
        } else {
          Reflect.deleteProperty(window, "_" + callback);
          Reflect.deleteProperty(window, "_" + error);
          reject(new Error("Invalid argument type."));
          return;
        }
        message.callback = callback;
        message.error = error;
        send(message);
      });
    };
    Object.defineProperty(window, "__HOST_INVOKE__", { value: invoke });

    var hostCall = function (module, message) {
      return invoke("host", { __hostModule: module, message: message });
    };
    // For calls whose caller cannot see the promise: a refusal goes to the
    // console instead of surfacing as an unhandled rejection.
    var hostNotice = function (module, message) {
      hostCall(module, message).catch(function (reason) {
        console.error(reason);
      });
    };

    // Links meant for a new browsing context open in the system's browser,
    // mail or telephone program instead of inside the window, on the
    // learner's own click alone: not on a script's click() or an event it
    // made up, nor on a click the page cancelled. The decision follows the
    // page's listeners: it is added to the window's bubbling when the click's
    // capture starts there, and each target's listeners are fixed when the
    // click reaches it. Only a listener the page adds to the window while
    // this click is under way runs after the decision, and cancelling there
    // does not stop the opener.
    var openLink = function (event) {
      if (!event.isTrusted || event.defaultPrevented) return;
      var node = event.target;
      while (node && !(node.tagName && node.tagName.toLowerCase() === "a")) node = node.parentElement;
      if (!node || typeof node.href !== "string") return;
      var href = node.href;
      var external = ["http://", "https://", "mailto:", "tel:"].some(function (prefix) {
        return href.indexOf(prefix) === 0;
      });
      if (!external) return;
      var base = document.querySelector("base");
      var newContext = node.target === "_blank" || (!node.target && base !== null && base.target === "_blank");
      if (!newContext) return;
      hostNotice("Shell", { cmd: "open", path: href });
      event.preventDefault();
    };
    window.addEventListener(
      "click",
      function (event) {
        var decide = function (bubbled) {
          // A click dispatched while this one is under way leaves it be; one
          // that a page stopped short of the window (its dispatch over,
          // phase 0) goes with the next.
          if (bubbled !== event && event.eventPhase !== 0) return;
          window.removeEventListener("click", decide);
          if (bubbled === event) openLink(event);
        };
        window.addEventListener("click", decide);
      },
      true,
    );

    // Drag regions: a press in a marked region drags the window, a double
    // click toggles maximize.
    document.addEventListener("mousedown", function (event) {
      var target = event.target;
      if (event.button !== 0 || !target || !target.hasAttribute || !target.hasAttribute("data-host-drag-region")) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      var type = event.detail === 2 ? "toggleMaximize" : "startDragging";
      hostNotice("Window", { cmd: "manage", data: { cmd: { type: type } } });
    });

    // Notifications go through the host, which answers for the system.
    var permission = "default";
    hostCall("Notification", { cmd: "isNotificationPermissionGranted" }).then(function (granted) {
      permission = granted ? "granted" : "denied";
    });
    var HostNotification = function (title, options) {
      var settings = Object.assign({}, options || {}, { title: title });
      hostNotice("Notification", { cmd: "notification", options: settings });
    };
    HostNotification.requestPermission = function () {
      return hostCall("Notification", { cmd: "requestNotificationPermission" }).then(function (answer) {
        permission = answer;
        return answer;
      });
    };
    Object.defineProperty(HostNotification, "permission", {
      enumerable: true,
      get: function () {
        return permission;
      },
    });
    Object.defineProperty(window, "Notification", { value: HostNotification, writable: true, configurable: true });

    window.alert = function (message) {
      hostNotice("Dialog", { cmd: "messageDialog", message: String(message) });
    };
    window.confirm = function (message) {
      return hostCall("Dialog", { cmd: "confirmDialog", message: String(message) });
    };
  }

  // Page side of the Event service: listeners by event name, called from
  // the last registered to the first.
  Object.defineProperty(window, @LISTENERS@, { value: new Map() });
  Object.defineProperty(window, @DELIVER@, {
    value: function (event) {
      var listeners = (window[@LISTENERS@].get(event.event) || []).slice();
      for (var i = listeners.length - 1; i >= 0; i--) {
        var listener = listeners[i];
        if (listener.windowLabel == null || event.windowLabel == null || listener.windowLabel === event.windowLabel) {
          event.id = listener.id;
          var handler = window["_" + listener.handler];
          if (typeof handler === "function") handler(event);
        }
      }
    },
  });

  if (typeof window.__HOST_INVOKE__ === "function") {
    window.__HOST_INVOKE__("__initialized", { url: window.location.href });
  }
})();
)JS";

}  // namespace

// Inserts the handler name as a string literal, so the injected script looks up exactly the
// handler kMessageHandlerName names.
std::string post_message_script() { return fill(kPostMessage, {{"HANDLER", js_string(kMessageHandlerName)}}); }

std::string metadata_script(const ScriptNames& names) {
  return fill(kMetadata, {{"LABEL", js_string(names.window_label)}});
}

// The key and the two random property names are inserted as string literals. The listener and
// deliver names serve as window property keys here and in the listen, unlisten and deliver scripts
// below, which must be given the same ScriptNames.
std::string main_bridge_script(const ScriptNames& names) {
  return fill(kMainBridge, {{"KEY", js_string(names.invoke_key)},
                            {"LISTENERS", js_string(names.listeners)},
                            {"DELIVER", js_string(names.deliver)}});
}

// Appends one listener to the page's map, creating the event's list on first use. The id and
// handler are inserted as decimal numbers and the label as JSON, so a null label keeps matching
// every window in the deliver function. handler is the callback id whose window function "_" +
// handler gets called.
std::string listen_script(const ScriptNames& names, std::string_view event, const json& window_label, std::uint64_t id,
                          std::uint32_t handler) {
  return fill(
      R"JS((function(){var t=window[@LISTENERS@];var e=@EVENT@;if(!t.has(e))t.set(e,[]);t.get(e).push({id:@ID@,windowLabel:@LABEL@,handler:@HANDLER@});})();)JS",
      {{"LISTENERS", js_string(names.listeners)},
       {"EVENT", js_string(event)},
       {"ID", std::to_string(id)},
       {"LABEL", to_json_text(window_label)},
       {"HANDLER", std::to_string(handler)}});
}

// Does nothing when the event has no list; otherwise it removes the first entry with this id, the
// one listen_script pushed under it.
std::string unlisten_script(const ScriptNames& names, std::string_view event, std::uint64_t id) {
  return fill(
      R"JS((function(){var t=window[@LISTENERS@];var e=@EVENT@;var l=t.get(e);if(!l)return;var i=l.findIndex(function(x){return x.id===@ID@;});if(i>=0)l.splice(i,1);})();)JS",
      {{"LISTENERS", js_string(names.listeners)}, {"EVENT", js_string(event)}, {"ID", std::to_string(id)}});
}

// The object carries the event, windowLabel and payload fields the deliver function reads. That
// function sets id on it for each matching listener before calling the listener's handler.
std::string deliver_script(const ScriptNames& names, std::string_view event, const json& window_label,
                           const json& payload) {
  const json message = {{"event", std::string(event)}, {"windowLabel", window_label}, {"payload", payload}};
  return "window[" + js_string(names.deliver) + "](" + to_json_text(message) + ");";
}

}  // namespace rulmon::bridge

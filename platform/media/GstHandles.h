#pragma once
// Owning holders for the GLib and GStreamer objects the player uses, so that every
// reference is released on every path, errors included.

#include <gst/gst.h>

#include <memory>

struct TGstObjectUnref {
    void operator()(gpointer Object) const { gst_object_unref(Object); }
};
struct TGstMessageUnref {
    void operator()(GstMessage* Message) const { gst_message_unref(Message); }
};
struct TGstCapsUnref {
    void operator()(GstCaps* Caps) const { gst_caps_unref(Caps); }
};
struct TGErrorFree {
    void operator()(GError* Error) const { g_error_free(Error); }
};
struct TGFree {
    void operator()(gpointer Memory) const { g_free(Memory); }
};

template <typename T> using TGstObjectPtr = std::unique_ptr<T, TGstObjectUnref>;
using TGstMessagePtr = std::unique_ptr<GstMessage, TGstMessageUnref>;
using TGstCapsPtr = std::unique_ptr<GstCaps, TGstCapsUnref>;
using TGErrorPtr = std::unique_ptr<GError, TGErrorFree>;
using TGCharPtr = std::unique_ptr<gchar, TGFree>;

// Takes ownership of a newly created element or bin: a floating reference is sunk, so
// the holder owns one real reference whether or not the object ends up in a bin.
template <typename T> TGstObjectPtr<T> AdoptFloating(T* Object) {
    if (Object) gst_object_ref_sink(Object);
    return TGstObjectPtr<T>(Object);
}

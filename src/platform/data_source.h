#pragma once
namespace eng {

// Where the data of a texture or a clip is while the object does not hold it: a job still
// making it, or a copy kept elsewhere (on disk) after the backends took their own.
// Buffer is the object's container of data (Pixels, Samples).
template <class Buffer>
class DataSource {
public:
    virtual ~DataSource() = default;
    // Puts the data into `out`, waiting for the job that makes it if there is one, or
    // making it here; false (with a log line) if it cannot be had. Main thread.
    virtual bool fetch(Buffer& out) = 0;
    // Whether fetch() gives the data again after the object let go of it.
    virtual bool refetchable() const = 0;
};

}  // namespace eng

// The process-wide colour-spectrum choices that SpectrumColor reads: the application fills
// them from the user defaults at start-up, and the preferences window changes them.
#pragma once

#include <atomic>

/// Written on the main thread only; read without locks by the drawing code and by the particle
/// value loader's worker threads, hence atomic fields.
class SpectrumSettings
{
public:
    /// The one instance of the process. Before anything sets it, every value is 0 (scheme 0
    /// colours everything black).
    static SpectrumSettings &shared();

    /// Colour scheme 1 to 10 ("Color Spectrum"), negated when "Invert Color Spectrum" is on.
    int scheme() const { return m_scheme.load(std::memory_order_relaxed); }
    void setScheme(int scheme) { m_scheme.store(scheme, std::memory_order_relaxed); }

    /// "Spectrum Brightness": the brightness of the hue schemes 1 to 3.
    float brightness() const { return m_brightness.load(std::memory_order_relaxed); }
    void setBrightness(float brightness) { m_brightness.store(brightness, std::memory_order_relaxed); }

    /// "Number of Contours": 0 or 1 for a continuous scale, else the number of colour levels.
    int contours() const { return m_contours.load(std::memory_order_relaxed); }
    void setContours(int contours) { m_contours.store(contours, std::memory_order_relaxed); }

private:
    std::atomic<int> m_scheme{0};
    std::atomic<float> m_brightness{0.0f};
    std::atomic<int> m_contours{0};
};

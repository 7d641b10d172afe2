-- Writes test sounds: dofile(here .. "/helpers/wav_file.lua") answers the writer.

-- A mono 16-bit PCM WAV file of `seconds` of a 440 Hz tone.
return function(path, seconds, rate)
    local function le(value, bytes)
        local out = {}
        for i = 1, bytes do
            out[i] = string.char(value % 256)
            value = math.floor(value / 256)
        end
        return table.concat(out)
    end
    local frames = math.floor(seconds * rate)
    local samples = {}
    for i = 1, frames do
        local v = math.floor(8000 * math.sin(2 * math.pi * 440 * i / rate))
        samples[i] = le(v % 65536, 2)
    end
    local data = table.concat(samples)
    local file = assert(io.open(path, "wb"))
    file:write("RIFF", le(36 + #data, 4), "WAVE", "fmt ", le(16, 4), le(1, 2), le(1, 2), le(rate, 4), le(rate * 2, 4),
        le(2, 2), le(16, 2), "data", le(#data, 4), data)
    file:close()
end

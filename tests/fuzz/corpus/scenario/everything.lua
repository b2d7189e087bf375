local f = hold({10, 10}) drag("Canvas/Play", {500, 500}, 0.1) release(f) key("Escape") set_clock("2027-01-01T00:00:00") wait_frames(2) wait(0.1) log(visible("Canvas/Hidden"), screen_size())

while (my $line = <STDIN>) {
    chomp $line;
    next unless $line =~ /^(\w+)=(.*)$/;
    $config{$1} = $2;
}
